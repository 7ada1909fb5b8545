# norvane_system_sources(VARIABLE): keeps of the sources listed in VARIABLE those that this system
# builds. Name.cpp serves every system; Name_posix.cpp only POSIX systems and Name_win.cpp only
# Windows, each holding just the system calls that Name.cpp leaves to them.
function(norvane_system_sources variable)
  set(sources ${${variable}})
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win\\.cpp$")
  endif()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
