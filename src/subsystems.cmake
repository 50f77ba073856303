# The simulator library's folders under src/, each listing its sources in
# sources.cmake. The library, the tests and the fuzz build read this one list.
set(VELDERAN_SUBSYSTEMS driver config core loader engine battle system)
