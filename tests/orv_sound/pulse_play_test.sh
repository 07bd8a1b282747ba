#!/usr/bin/env bash
# Real output: plays QRS beeps with `orv-sound --play` on a private PulseAudio
# server whose only sink is a null sink, records that sink's monitor with
# parec and checks that the recording holds the 1150 Hz tone. Exits 77
# (skipped) with the reason when no server can be started.
# Usage: pulse_play_test.sh ORV_SOUND TONE_PROBE SCRIPT
set -u
orv_sound=$1
probe=$2
script=$3

for tool in pulseaudio pactl parec; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (Debian packages pulseaudio, pulseaudio-utils)"
    exit 77
  fi
done

dir=$(mktemp -d)
server_pid=
recorder_pid=
cleanup() {
  [ -n "$recorder_pid" ] && kill "$recorder_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT

# Everything of this server stays in $dir: it neither finds nor disturbs a desktop's own.
export HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir PULSE_RUNTIME_PATH=$dir/pulse
export PULSE_SERVER=unix:$dir/native
cat >"$dir/server.pa" <<PA
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-null-sink sink_name=orvtest rate=48000 channels=1
set-default-sink orvtest
PA
pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
  --disable-shm=yes --log-target=file:"$dir/server.log" &
server_pid=$!
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "skipped: the private PulseAudio server did not start: $(tail -n 1 "$dir/server.log" 2>/dev/null)"
  exit 77
fi

parec -d orvtest.monitor --rate=48000 --channels=1 --format=s16le --file-format=wav "$dir/heard.wav" &
recorder_pid=$!
sleep 0.2
if ! out=$("$orv_sound" --play "$script"); then
  echo "orv-sound --play failed"
  exit 1
fi
echo "$out"
sleep 0.2
kill -INT "$recorder_pid"
wait "$recorder_pid" 2>/dev/null
recorder_pid=
if ! echo "$out" | grep -q '"state": "running"'; then
  echo "orv-sound found no running output on the test server"
  exit 1
fi
"$probe" "$dir/heard.wav" 1150
