# i686 Windows: the shipped 32-bit deliverables, compiled and linked here, not run.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
