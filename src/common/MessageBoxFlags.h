#pragma once

// Flag values and results of the Windows message-box interface, the vocabulary of our boxes.
namespace norvane::mb {

inline constexpr unsigned Ok = 0;
inline constexpr unsigned YesNo = 4;
inline constexpr unsigned IconError = 16;
inline constexpr unsigned IconQuestion = 32;
inline constexpr unsigned IconWarning = 48;
inline constexpr unsigned IconInformation = 64;
inline constexpr unsigned ButtonsMask = 0x0F;
inline constexpr unsigned IconMask = 0xF0;
inline constexpr int IdOk = 1;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

} // namespace norvane::mb
