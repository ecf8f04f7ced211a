#pragma once
/* Whether a file's name is one that checksum lists usually have, in any letter case:
 * "*.md5", "*.md5sum", "*.md5sums", "MD5SUMS", "md5sums.txt", "md5sum.txt", the same for
 * sha1, sha224, sha256, sha384, sha512 and b2, "*.sfv", "CHECKSUM" and "CHECKSUMS".
 * The program's own rule (checksum_list/checksum_list_name.h) in C, for the file
 * managers' extensions, which link none of the program's code; a test holds the two
 * alike. A test of the name alone: the file is never read. */

#include <stdbool.h>

/* path: a path or a bare name, bytes. */
bool mksumw_is_checksum_list_name(const char* path);
