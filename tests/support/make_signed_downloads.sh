#!/usr/bin/env bash
# Makes signed downloads for the signature tests in the folder given, with keys made on
# the spot: a GnuPG home (gnupg/) whose keyring holds the signing keys the user "has",
# keys of each kind that it does not hold, and a folder for each case, as a publisher's
# download folder looks: the image x.iso, its SHA256SUMS and the signature.
#   good        SHA256SUMS.gpg by a key in the keyring
#   changed     the list changed after it was signed
#   unknown     signed by a key not in the keyring (its public key in unknown.asc)
#   expired     by a key that has since expired
#   revoked     by a key since revoked
#   subkey      by the signing subkey of a key in the keyring
#   future      dated three days ahead
#   sha1        over a SHA-1 digest, which gpgv refuses as too weak
#   clearsigned CHECKSUM, clearsigned, as Fedora's lists are
#   appended    the same with a line added after the signature
#   image       x.iso.sig over the image itself, no list signature
#   another     SHA256SUMS.gpg, a good signature over another file
#   garbage     SHA256SUMS.gpg of random bytes
#   huge        SHA256SUMS.gpg of 100 MB
#   fifo        SHA256SUMS.gpg a FIFO
#   many        SHA256SUMS.gpg holding 4,000 good signatures (gpgv takes seconds)
#   unsigned    no signature at all
#   minisign, minisign-changed, minisign-unknown  SHA256SUMS.minisig
#   signify, signify-changed                      SHA256SUMS.sig
# keys/ holds the public keys a user may pick: good.asc, good.gpg, minisign.pub,
# signify.pub, and the matching secret ones stay in secret/.
# Usage: make_signed_downloads.sh FOLDER
set -euo pipefail
# gpg is quietened below: what failed is said here, in place of its own words.
trap 'echo "$0: line $LINENO failed: $BASH_COMMAND" >&2' ERR
out=$1
rm -rf "$out"
mkdir -p "$out"
cd "$out"
export GNUPGHOME=$PWD/gnupg LC_ALL=C
mkdir -p -m 700 gnupg secret/gnupg-other
chmod 700 secret/gnupg-other
mkdir -p keys
now=$(date +%s)
gen() { # NAME USAGE EXPIRY [faked time]
    gpg --batch --quiet --passphrase '' ${4:+--faked-system-time "$4!"} \
        --quick-gen-key "$1" ed25519 "$2" "$3" 2>/dev/null
}
fpr() { gpg --with-colons --list-keys "$1" 2>/dev/null | awk -F: '/^fpr/ { print $10; exit }'; }
gen 'Good Signer <good@example.com>' sign never
gen 'Sub Signer <sub@example.com>' cert never
gpg --batch --quiet --passphrase '' --quick-add-key "$(fpr sub@example.com)" ed25519 sign never \
    2>/dev/null
gen 'Expired Signer <expired@example.com>' sign 1d $((now - 30 * 86400))
gen 'Revoked Signer <revoked@example.com>' sign never
GNUPGHOME=$PWD/secret/gnupg-other gen 'Unknown Signer <unknown@example.com>' sign never
gpg --armor --export good@example.com >keys/good.asc
gpg --export good@example.com >keys/good.gpg
GNUPGHOME=$PWD/secret/gnupg-other gpg --armor --export unknown@example.com >keys/unknown.asc

head -c 300000 /dev/urandom >secret/x.iso
printf 'other\n' >secret/other
sign() { # OUT IN [gpg options...]
    local to=$1 from=$2
    shift 2
    gpg --batch --yes --quiet "$@" --detach-sign -o "$to" "$from" 2>/dev/null
}
folder() { # NAME: the image and its list
    mkdir -p "$1"
    cp secret/x.iso "$1/"
    (cd "$1" && sha256sum x.iso >SHA256SUMS)
}
for name in good changed unknown expired revoked subkey future sha1 another garbage huge \
    fifo many unsigned image clearsigned; do
    folder $name
done
sign good/SHA256SUMS.gpg good/SHA256SUMS -u good@example.com
sign changed/SHA256SUMS.gpg changed/SHA256SUMS -u good@example.com
sed -i 's/^0/1/;t;s/^./0/' changed/SHA256SUMS
GNUPGHOME=$PWD/secret/gnupg-other sign unknown/SHA256SUMS.gpg unknown/SHA256SUMS
sign expired/SHA256SUMS.gpg expired/SHA256SUMS -u expired@example.com \
    --faked-system-time "$((now - 30 * 86400 + 60))!"
sign revoked/SHA256SUMS.gpg revoked/SHA256SUMS -u revoked@example.com
revocation=$GNUPGHOME/openpgp-revocs.d/$(fpr revoked@example.com).rev
gpg --batch --quiet --import <(sed 's/^:-----/-----/' "$revocation") 2>/dev/null
sign subkey/SHA256SUMS.gpg subkey/SHA256SUMS -u sub@example.com
sign future/SHA256SUMS.gpg future/SHA256SUMS -u good@example.com \
    --faked-system-time "$((now + 3 * 86400))!"
sign sha1/SHA256SUMS.gpg sha1/SHA256SUMS -u good@example.com --digest-algo SHA1
sign image/x.iso.sig image/x.iso -u good@example.com
sign another/SHA256SUMS.gpg secret/other -u good@example.com
{ printf '\x89'; head -c 2000 /dev/urandom; } >garbage/SHA256SUMS.gpg
truncate -s 100M huge/SHA256SUMS.gpg
mkfifo fifo/SHA256SUMS.gpg
python3 -c 'import sys; open(sys.argv[2], "wb").write(open(sys.argv[1], "rb").read() * 4000)' \
    good/SHA256SUMS.gpg many/SHA256SUMS.gpg

# Fedora's form: a comment and BSD lines, clearsigned.
(cd clearsigned && { printf '# x.iso: 300000 bytes\n' && sha256sum --tag x.iso; } >CHECKSUM.text)
gpg --batch --yes --quiet -u good@example.com --clearsign -o clearsigned/CHECKSUM \
    clearsigned/CHECKSUM.text 2>/dev/null
rm clearsigned/CHECKSUM.text clearsigned/SHA256SUMS
mkdir appended
cp clearsigned/CHECKSUM secret/x.iso appended/
printf 'SHA256 (x.iso) = %064d\n' 0 >>appended/CHECKSUM

minisign -G -W -p keys/minisign.pub -s secret/minisign.key >/dev/null
minisign -G -W -p secret/minisign-other.pub -s secret/minisign-other.key >/dev/null
signify-openbsd -G -n -p keys/signify.pub -s secret/signify.sec -c 'test signify key'
for name in minisign minisign-changed minisign-unknown signify signify-changed; do
    folder $name
done
minisign -S -s secret/minisign.key -m minisign/SHA256SUMS >/dev/null
minisign -S -s secret/minisign.key -m minisign-changed/SHA256SUMS >/dev/null
sed -i 's/^0/1/;t;s/^./0/' minisign-changed/SHA256SUMS
minisign -S -s secret/minisign-other.key -m minisign-unknown/SHA256SUMS >/dev/null
signify-openbsd -S -s secret/signify.sec -m signify/SHA256SUMS -x signify/SHA256SUMS.sig
signify-openbsd -S -s secret/signify.sec -m signify-changed/SHA256SUMS \
    -x signify-changed/SHA256SUMS.sig
sed -i 's/^0/1/;t;s/^./0/' signify-changed/SHA256SUMS
rm -f "$GNUPGHOME"/pubring.kbx~
gpgconf --kill all 2>/dev/null || true
GNUPGHOME=$PWD/secret/gnupg-other gpgconf --kill all 2>/dev/null || true
# The program under test may run as another user (tests/support/check_process.h): it
# reads the keyring, gpgv minding no permissions.
chmod -R go+rX .
touch complete
