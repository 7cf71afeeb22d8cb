# Sourced by the scripts that need a private X display. start_virtual_display LOG starts a 1024 x 768 Xvfb
# and sets virtual_display (":N") and virtual_display_pid; it fails when the server does not come up.
#
# The server picks its own display number, one it could listen on, before saying which: a number picked
# here from the free-looking ones could be taken by another display started at the same moment, whose
# socket then looks like ours while our server dies, and every window would go to the other display and
# fail once it ends.
start_virtual_display() {
  local log=$1 number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number_file" >"$log" 2>&1 </dev/null &
  virtual_display_pid=$!
  # A loaded machine can take several seconds to start it.
  for _ in $(seq 600); do
    [ -s "$number_file" ] && break
    kill -0 "$virtual_display_pid" 2>/dev/null || break
    sleep 0.05
  done
  local number=
  read -r number <"$number_file" || true
  rm -f "$number_file"
  if [ -z "$number" ] || ! kill -0 "$virtual_display_pid" 2>/dev/null; then
    echo "the virtual display did not start (see $log)" >&2
    kill "$virtual_display_pid" 2>/dev/null || true
    return 1
  fi
  virtual_display=":$number"
}
