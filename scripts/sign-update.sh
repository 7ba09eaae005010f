#!/usr/bin/env bash
# Ed25519 signing of update packages, for the update feed ("appcast.xml").
#
#   scripts/sign-update.sh keygen KEY.pem    makes a private key (readable by you only) and prints
#                                            its public key, the value of the build setting
#                                            ACADEMY_UPDATE_PUBLIC_KEY of release builds
#   scripts/sign-update.sh public KEY.pem    prints the public key of KEY.pem again
#   scripts/sign-update.sh sign KEY.pem FILE [URL]
#                                            prints FILE's signature, then the feed's <enclosure>
#                                            line for it (URL: where the package will be served)
#
# Keep the private key off the build machines; only the public key goes into the client.
set -euo pipefail

usage() {
  sed -n '2,13p' "$0" >&2
  exit 2
}

public_key() {
  # The raw 32 bytes of the key are the last bytes of its DER form.
  openssl pkey -in "$1" -pubout -outform DER | tail -c 32 | base64 -w 0
  echo
}

[ $# -ge 2 ] || usage
command="$1"
key="$2"
case "$command" in
  keygen)
    [ -e "$key" ] && { echo "sign-update: $key exists; not replacing a key" >&2; exit 1; }
    (umask 077 && openssl genpkey -algorithm ed25519 -out "$key")
    public_key "$key"
    ;;
  public)
    public_key "$key"
    ;;
  sign)
    [ $# -ge 3 ] || usage
    file="$3"
    url="${4:-https://example.invalid/$(basename "$file")}"
    signature="$(openssl pkeyutl -sign -rawin -inkey "$key" -in "$file" | base64 -w 0)"
    length="$(stat -c %s "$file")"
    os=""
    case "$file" in
      *.deb) os=' sparkle:os="linux"' ;;
      *.exe|*.msi) os=' sparkle:os="windows"' ;;
    esac
    echo "$signature"
    echo "<enclosure url=\"$url\" length=\"$length\" type=\"application/octet-stream\"$os sparkle:edSignature=\"$signature\"/>"
    ;;
  *)
    usage
    ;;
esac
