# Sourced by the hand checks: makes (once) and enters a minimal Debian 12 root
# at $root with debootstrap. Defines in_root CMD.. to run a command inside it.
[ "$(id -u)" -eq 0 ] || { echo "$(basename "$0"): run as root (debootstrap and chroot need it)" >&2; exit 2; }
command -v debootstrap > /dev/null || apt-get install -y --no-install-recommends debootstrap
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
