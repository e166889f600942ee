#!/usr/bin/env bash
# Remakes the eight weighing prompts in Resources/sounds: four spoken in
# Mandarin by espeak-ng, four tones made by sox. Every file is mono, 16-bit,
# 22.05 kHz WAV and is committed; builds and CI use the committed files and
# need neither tool (apt-get install -y espeak-ng sox to run this).
#
# The app asks for each prompt by the name it has always had ("measuring.mp3")
# and plays the WAV of the same base name.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/Resources/sounds"
for tool in espeak-ng sox; do
  command -v "$tool" >/dev/null || { echo "make-prompts: $tool is missing (apt-get install -y espeak-ng sox)" >&2; exit 1; }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# -R: the same bytes on every run; -D: no dither noise.
sox_out=(-R -D -V1)
format=(-r 22050 -c 1 -b 16 -e signed-integer)

# The Mandarin voice that reads Latin as pinyin: the plain "cmn" voice spells
# the pinyin of most characters out in English.
speak() { # name words-per-minute text
  espeak-ng -v cmn-latn-pinyin -s "$2" -w "$work/$1.raw.wav" "$3"
  # Silence trimmed at both ends, then brought to -3 dBFS like the tones.
  sox "${sox_out[@]}" "$work/$1.raw.wav" "${format[@]}" "$out/$1.wav" \
    silence 1 0.01 1% reverse silence 1 0.01 1% reverse norm -3
}

# One note: seconds, frequency (Hz), wave, fade-out seconds.
note() { # file seconds hz wave fade
  sox "${sox_out[@]}" -n "${format[@]}" "$1" synth "$2" "$4" "$3" fade q 0.005 "$2" "$5"
}

tune() { # name note...; each note "seconds hz wave fade"
  local name=$1 i=0 parts=()
  shift
  for one in "$@"; do
    # shellcheck disable=SC2086
    note "$work/$name.$i.wav" $one
    parts+=("$work/$name.$i.wav")
    i=$((i + 1))
  done
  sox "${sox_out[@]}" "${parts[@]}" "${format[@]}" "$out/$name.wav" norm -3
}

# 量 in 测量 is liáng; espeak-ng says liàng unless told. The longest prompt
# is spoken a little faster, so that it stays under two seconds (80 KB).
speak before-connect 230 "摇一摇再上秤哦"
speak after-connect 230 "秤已连接，请上秤"
speak measuring-over 230 "测liang2完成"
speak measuring-failed 260 "测liang2失败，请重新测liang2"

# A rising C major arpeggio, about a second.
tune measuring "0.2 523.25 sine 0.05" "0.2 659.25 sine 0.05" "0.2 783.99 sine 0.05" "0.4 1046.5 sine 0.3"
# The beep repeated every 1.5 s while the scale measures.
tune measuring-di "0.15 1760 sine 0.05"
# A good result: two bright plucked notes, up a fourth.
tune measuring-over-ding "0.18 987.77 pluck 0.08" "0.55 1318.51 pluck 0.45"
# A failed one: two low notes falling a fourth.
tune measuring-failed-ding "0.25 196 triangle 0.08" "0.5 146.83 triangle 0.4"

for f in "$out"/*.wav; do
  printf '%-28s %6.2f s %7d bytes\n' "$(basename "$f")" "$(soxi -D "$f")" "$(stat -c %s "$f")"
done
