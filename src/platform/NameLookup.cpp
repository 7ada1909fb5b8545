#include "platform/NameLookup.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace norvane {
namespace {

struct Lookup {
    Lookup(std::string name, std::uint16_t service) : host(std::move(name)), port(service) {}

    const std::string host;
    const std::uint16_t port;
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<UdpResolveResult> result;
};

std::mutex g_latestMutex;
// Held by its own thread too, so that it outlives every caller that gave up on it.
std::shared_ptr<Lookup> g_latest;

// The running lookup for this name, or a new one, started.
std::shared_ptr<Lookup> LookupFor(const std::string& host, std::uint16_t port) {
    const std::lock_guard latestLock(g_latestMutex);
    if (g_latest && g_latest->host == host && g_latest->port == port) {
        const std::lock_guard lock(g_latest->mutex);
        if (!g_latest->result) {
            return g_latest;
        }
    }
    auto lookup = std::make_shared<Lookup>(host, port);
    std::thread([lookup] {
        UdpResolveResult result = ResolveUdpDestination(lookup->host, lookup->port);
        const std::lock_guard lock(lookup->mutex);
        lookup->result = std::move(result);
        lookup->ended.notify_all();
    }).detach();
    g_latest = lookup;
    return lookup;
}

} // namespace

UdpResolveResult ResolveUdpDestinationBy(const std::string& host, std::uint16_t port,
                                         std::chrono::steady_clock::time_point deadline) {
    // Address texts need no resolver and no thread.
    if (auto numeric = IPv6Destination(host, port)) {
        return {*numeric, {}};
    }
    std::shared_ptr<Lookup> lookup;
    try {
        lookup = LookupFor(host, port);
    } catch (const std::system_error& error) {
        return {std::nullopt, std::string("cannot start a name lookup: ") + error.what()};
    }
    std::unique_lock lock(lookup->mutex);
    if (!lookup->ended.wait_until(lock, deadline, [&lookup] { return lookup->result.has_value(); })) {
        return {std::nullopt, "the name lookup did not end in time"};
    }
    return *lookup->result;
}

} // namespace norvane
