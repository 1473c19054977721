#!/usr/bin/env bash
# Times velmora-cli against two well-known ciphers on the same files, end to
# end (process start, reading, ciphering, writing), and prints the medians
# and the ratios ours / theirs, in wall time and in CPU time. Beside them:
# velmora-cli's strong cipher (cipher --strong, and the decode of a strong
# text), velmora-cli writing to standard output instead of -o, and the floor:
# writing and flushing as many bytes as velmora-cli's -o wrote, with dd
# (conv=fsync; velmora-cli also waits for its file to reach the disk before
# it gives it its name).
#
#   bench/compare.sh [BUILD_DIR]      (default: build/)
#
# Texts of 1 MiB and 16 MiB of printable ASCII, the same every run; the
# code is one short line, used as the password of the others too. Peers:
#   openssl enc -aes-256-cbc -pbkdf2 -a    (password from a file)
#   gpg --batch --symmetric --armor        (passphrase from a file)
# velmora-cli never replaces an output file, so every timed run of every
# tool first removes its output (hyperfine --prepare). Runs per case:
# RUNS_1MIB (default 10) and RUNS_16MIB (default 5).
#
# The files live in a fresh folder under TMPDIR (default /tmp). A ciphered
# text is 16 bytes of UTF-16 per character, so the 16 MiB case writes 256 MiB
# and can wait on the disk's write-back; TMPDIR=/dev/shm leaves the disk out.
set -euo pipefail

build_dir=${1:-build}
cli="$build_dir/cli/velmora-cli"
if [[ ! -x $cli ]]; then
  echo "No $cli: build the project first (cmake --build $build_dir --target velmora-cli)" >&2
  exit 1
fi
cli=$(realpath "$cli")
runs_small=${RUNS_1MIB:-10}
runs_large=${RUNS_16MIB:-5}

# The tools, installed only when missing, by the project's installer.
if ! command -v hyperfine >/dev/null || ! command -v openssl >/dev/null ||
  ! command -v gpg >/dev/null; then
  "$(dirname "$0")/../scripts/install-deps" hyperfine openssl gnupg
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir gnupg
chmod 700 gnupg
export GNUPGHOME=$work/gnupg # leaves the user's keyrings alone

# Printable ASCII (space to tilde) from a fixed AES-CTR keystream: the same
# text on every machine and every run.
make_text() { # BYTES FILE
  set +o pipefail
  openssl enc -aes-128-ctr -K 000102030405060708090a0b0c0d0e0f -iv 0 </dev/zero 2>/dev/null |
    LC_ALL=C tr -dc ' -~' | head -c "$1" >"$2"
  set -o pipefail
}
printf 'velmora benchmark code\n' >code.txt
make_text $((1 << 20)) text-1MiB.txt
make_text $((16 << 20)) text-16MiB.txt

gpg_common=(--batch --yes --quiet --pinentry-mode loopback --passphrase-file code.txt)
# Without the cache, decryption asks for the passphrase's key every time, as
# a fresh user would (older gpg lacks the option and caches nothing here).
if gpg --dump-options | grep -q -- --no-symkey-cache; then
  gpg_common+=(--no-symkey-cache)
fi

# The ciphered forms that the decode runs read.
for size in 1MiB 16MiB; do
  "$cli" cipher --code-file code.txt "text-$size.txt" -o "velmora-$size.txt"
  "$cli" cipher --strong --code-file code.txt "text-$size.txt" -o "strong-$size.txt"
  openssl enc -aes-256-cbc -pbkdf2 -a -pass file:code.txt -in "text-$size.txt" \
    -out "openssl-$size.txt"
  gpg "${gpg_common[@]}" --symmetric --armor -o "gpg-$size.asc" "text-$size.txt"
done

# velmora's decode must give the text back; a fast wrong answer is no answer.
"$cli" decode --code-file code.txt velmora-1MiB.txt -o check.txt
"$cli" cipher --code-file code.txt check.txt -o check-again.txt
cmp -s velmora-1MiB.txt check-again.txt || {
  echo "velmora-cli did not round-trip the 1 MiB text" >&2
  exit 1
}
# The strong figures differ every run; their decode must give what the
# classic decode gave.
"$cli" decode --code-file code.txt strong-1MiB.txt -o check-strong.txt
cmp -s check.txt check-strong.txt || {
  echo "velmora-cli did not round-trip the 1 MiB text through the strong cipher" >&2
  exit 1
}

# time_case NAME RUNS COMMAND: the median wall time in seconds of COMMAND,
# which writes the file "out", and its mean CPU time (user + system; on a
# shared machine the steadier figure), as "WALL,CPU".
time_case() {
  local name=$1 runs=$2 command=$3
  hyperfine --style none --warmup 1 --runs "$runs" --prepare 'rm -f out' \
    --export-csv "$name.csv" --command-name "$name" "$command" >/dev/null
  # CSV columns: command,mean,stddev,median,user,system,min,max
  awk -F, 'NR == 2 { print $4 "," $5 + $6 }' "$name.csv"
}

# Peak resident memory in MiB of one run, where GNU time is at hand.
peak_mib() {
  if [[ -x /usr/bin/time ]]; then
    rm -f out
    /usr/bin/time -f '%M' -o peak.txt bash -c "$1" >/dev/null
    awk '{ printf "%.0f", $1 / 1024 }' peak.txt
  else
    printf -- '-'
  fi
}

rows=()
strong_rows=()
for size in 1MiB 16MiB; do
  runs=$runs_small
  [[ $size == 16MiB ]] && runs=$runs_large
  for op in cipher decode; do
    if [[ $op == cipher ]]; then
      ours="'$cli' cipher --code-file code.txt text-$size.txt -o out"
      strong="'$cli' cipher --strong --code-file code.txt text-$size.txt -o out"
      ssl="openssl enc -aes-256-cbc -pbkdf2 -a -pass file:code.txt -in text-$size.txt -out out"
      gpg="gpg ${gpg_common[*]} --symmetric --armor -o out text-$size.txt"
    else
      ours="'$cli' decode --code-file code.txt velmora-$size.txt -o out"
      strong="'$cli' decode --code-file code.txt strong-$size.txt -o out"
      ssl="openssl enc -d -aes-256-cbc -pbkdf2 -a -pass file:code.txt -in openssl-$size.txt -out out"
      gpg="gpg ${gpg_common[*]} --decrypt -o out gpg-$size.asc"
    fi
    echo "Timing $op $size ..." >&2
    t_ours=$(time_case "velmora-$op-$size" "$runs" "$ours")
    t_strong=$(time_case "strong-$op-$size" "$runs" "$strong")
    t_ssl=$(time_case "openssl-$op-$size" "$runs" "$ssl")
    t_gpg=$(time_case "gpg-$op-$size" "$runs" "$gpg")
    t_stdout=$(time_case "velmora-stdout-$op-$size" "$runs" "${ours% -o out} > out")
    rm -f out
    eval "$ours"
    bytes=$(wc -c <out)
    floor="dd if=/dev/zero of=out bs=1M count=$bytes iflag=count_bytes conv=fsync status=none"
    t_floor=$(time_case "floor-$op-$size" "$runs" "$floor")
    peak=$(peak_mib "$ours")
    peak_strong=$(peak_mib "$strong")
    rows+=("$op $size ${t_ours/,/ } ${t_stdout/,/ } ${t_ssl/,/ } ${t_gpg/,/ } ${t_floor/,/ } $peak")
    strong_rows+=("$op $size ${t_strong/,/ } ${t_ours/,/ } ${t_gpg/,/ } $peak_strong $peak")
  done
done

echo
echo "Medians of end-to-end runs (ms); ratio = velmora / peer (below 1: velmora is faster)."
printf '%-7s %-6s %9s %9s %9s %9s %9s %10s %7s %8s %9s\n' \
  operation size velmora stdout openssl gpg floor "v/openssl" "v/gpg" "v/floor" "peak MiB"
for row in "${rows[@]}"; do
  read -r op size a _ o _ b _ c _ f _ peak <<<"$row"
  awk -v op="$op" -v size="$size" -v a="$a" -v o="$o" -v b="$b" -v c="$c" -v f="$f" \
    -v peak="$peak" 'BEGIN {
    printf "%-7s %-6s %9.1f %9.1f %9.1f %9.1f %9.1f %10.2f %7.2f %8.2f %9s\n",
      op, size, a * 1000, o * 1000, b * 1000, c * 1000, f * 1000, a / b, a / c, a / f, peak
  }'
done
echo
echo "Mean CPU time (user + system, ms) of the same runs."
printf '%-7s %-6s %9s %9s %9s %9s %9s %10s %7s\n' \
  operation size velmora stdout openssl gpg floor "v/openssl" "v/gpg"
for row in "${rows[@]}"; do
  read -r op size _ a _ o _ b _ c _ f _ <<<"$row"
  awk -v op="$op" -v size="$size" -v a="$a" -v o="$o" -v b="$b" -v c="$c" -v f="$f" 'BEGIN {
    printf "%-7s %-6s %9.1f %9.1f %9.1f %9.1f %9.1f %10.2f %7.2f\n",
      op, size, a * 1000, o * 1000, b * 1000, c * 1000, f * 1000, a / b, a / c
  }'
done
echo
echo "The strong cipher (velmora-cli cipher --strong; decode of a strong text):"
echo "medians of end-to-end runs (ms) and mean CPU time (ms), beside the classic."
printf '%-7s %-6s %9s %9s %9s %8s %8s %9s %9s %10s %10s\n' \
  operation size strong classic gpg "s/v" "s/gpg" "s CPU" "v CPU" "s peak MiB" "v peak MiB"
for row in "${strong_rows[@]}"; do
  read -r op size s s_cpu v v_cpu g _ s_peak v_peak <<<"$row"
  awk -v op="$op" -v size="$size" -v s="$s" -v v="$v" -v g="$g" -v sc="$s_cpu" -v vc="$v_cpu" \
    -v sp="$s_peak" -v vp="$v_peak" 'BEGIN {
    printf "%-7s %-6s %9.1f %9.1f %9.1f %8.2f %8.2f %9.1f %9.1f %10s %10s\n",
      op, size, s * 1000, v * 1000, g * 1000, s / v, s / g, sc * 1000, vc * 1000, sp, vp
  }'
done
echo "(velmora: -o OUTPUT; stdout: the same to standard output, redirected to a file;"
echo " floor: dd writing and flushing as many bytes as velmora's -o wrote;"
echo " peak MiB: velmora-cli's largest resident set in one run, where GNU time is installed)"
