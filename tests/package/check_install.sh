#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the package into a clean Debian 12 chroot made with debootstrap (as
# a school's administrator would on a fresh machine), runs each command's
# --version there as a new user, then purges the package and checks that
# nothing of it stays behind. Needs root, debootstrap and a Debian mirror.
# Usage: tests/package/check_install.sh <package.deb> [chroot folder]
set -euo pipefail
deb=$(realpath "$1")
chroot_dir=$(realpath -m "${2:-$(mktemp -d)}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ ! -x "$chroot_dir/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$chroot_dir" "$mirror" >"$chroot_dir.debootstrap.log" 2>&1 || {
    tail -20 "$chroot_dir.debootstrap.log" >&2
    exit 1
  }
fi
in_chroot() { chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
mount -t proc proc "$chroot_dir/proc"
mount -t devpts devpts "$chroot_dir/dev/pts"
trap 'umount "$chroot_dir/dev/pts" "$chroot_dir/proc"' EXIT
cp "$deb" "$chroot_dir/tmp/"
in_chroot apt-get update -qq
in_chroot apt-get install -y -qq "/tmp/$(basename "$deb")" >/dev/null
in_chroot useradd --create-home teacher 2>/dev/null || true
for command in wadeway quizscribe orbkey-designer; do
  in_chroot su teacher -c "$command --version"
done
# Without a display each says so and exits with 1, instead of aborting.
status=0
in_chroot su teacher -c wadeway 2>"$chroot_dir/tmp/no-display" || status=$?
[ "$status" -eq 1 ] || {
  echo "FAIL: wadeway without a display exited with $status: $(cat "$chroot_dir/tmp/no-display")" >&2
  exit 1
}
files=$(in_chroot dpkg -L wadeway | grep -v '/$' || true)
in_chroot apt-get purge -y -qq wadeway >/dev/null
left=()
while IFS= read -r file; do
  # Folders the package shares with others stay; its own files must go.
  [ -z "$file" ] || [ -d "$chroot_dir$file" ] || [ ! -e "$chroot_dir$file" ] || left+=("$file")
done <<<"$files"
if [ ${#left[@]} -ne 0 ] || [ -e "$chroot_dir/usr/share/wadeway" ] || [ -e "$chroot_dir/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/wadeway" ]; then
  echo "FAIL: the purge left ${left[*]:-folders of the package}" >&2
  exit 1
fi
echo "installed, ran and purged cleanly in $chroot_dir"
