#!/usr/bin/env bash
# Proves the README's two commands on a fresh minimal Debian 12: makes a new bookworm
# root with mmdebstrap (nothing but git, sudo and ca-certificates added), clones this
# checkout's HEAD into it and runs scripts/build-install.sh, then scripts/test.sh, in a
# chroot. A green run on a developer's machine can hide a missing package; this cannot.
#
#   sudo bash scripts/check-fresh-debian.sh [work directory]
#
# Needs root (mmdebstrap, mounts, chroot) and the network (Debian's mirror). The root
# is made in the work directory (default: build/fresh-debian) and left there; the
# times of both commands are printed at the end. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "run as root: it builds a Debian root and chroots into it" >&2
  exit 2
fi

work="$(realpath -m "${1:-build/fresh-debian}")"
root="$work/root"
checkout="$PWD"

if ! command -v mmdebstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
fi

unmount_all() {
  for m in dev/pts dev sys proc; do
    if mountpoint -q "$root/$m"; then umount -l "$root/$m"; fi
  done
}
trap unmount_all EXIT

unmount_all
rm -rf "$root"
mkdir -p "$work"
mmdebstrap --variant=minbase --include=git,sudo,ca-certificates bookworm "$root"

mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --rbind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"

git clone --quiet --no-hardlinks "$checkout" "$root/root/project"
git -C "$root/root/project" checkout --quiet "$(git rev-parse HEAD)"

run_timed() {
  local name="$1"; shift
  local start end
  start=$(date +%s)
  if chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
       bash -c "cd /root/project && $*" > "$work/$name.log" 2>&1; then
    end=$(date +%s)
    echo "$name: passed in $(( (end - start) / 60 )) min $(( (end - start) % 60 )) s (log: $work/$name.log)"
  else
    end=$(date +%s)
    tail -n 60 "$work/$name.log"
    echo "$name: FAILED after $(( (end - start) / 60 )) min (log: $work/$name.log)"
    return 1
  fi
}

run_timed build-install "bash scripts/build-install.sh"
run_timed test "bash scripts/test.sh"
