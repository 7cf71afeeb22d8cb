# Sourced by the Wine bench's scripts: wine_loader is the command that starts Wine's loader.
# This Wine has no preloader, so the kernel puts the loader's brk heap anywhere in the gigabyte above the
# loader at 0x7d000000. Now and then that heap covers 0x7ffe0000, where Wine must map the shared user data:
# the process ends at once with status 1 ("failed to map the shared user data", on a debug channel), and a
# program it was to start never runs. Without address randomization the heap starts right after the
# loader, far below that page. Where the system forbids turning randomization off, the loader runs as is.
wine_loader=(/usr/lib/wine/wine64)
if setarch "$(uname -m)" -R true 2>/dev/null; then
  wine_loader=(setarch "$(uname -m)" -R /usr/lib/wine/wine64)
fi
