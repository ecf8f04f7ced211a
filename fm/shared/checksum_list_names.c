/*
 * Matches the last component of a path against fixed names and against six patterns built for each
 * algorithm word. Whole names and endings are both compared by same_letters, which lowers only the
 * name's letters.
 */
#include "checksum_list_names.h"

#include <stdio.h>
#include <string.h>

static const char* const algorithm_words[] = {"md5",    "sha1",   "sha224", "sha256",
                                              "sha384", "sha512", "b2"};

/* ASCII letters only, whatever the locale: the names' other bytes stay as they are. */
static char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c;
}

/* word: in lower case. */
static bool same_letters(const char* name, const char* word) {
    /* A shorter word ends the loop too, as its final zero differs from the name's next byte, so
       neither string is read past its end. */
    for (; *name != '\0' && ascii_lower(*name) == *word; ++name, ++word)
        ;
    return *name == '\0' && *word == '\0';
}

static bool ends_with(const char* name, const char* ending) {
    const size_t name_length = strlen(name);
    const size_t ending_length = strlen(ending);
    /* The length test comes first, or the pointer could fall before the name. For "a.md5" and
       ".md5" the comparison starts at 5 - 4 = 1. */
    return name_length >= ending_length && same_letters(name + name_length - ending_length, ending);
}

bool mksumw_is_checksum_list_name(const char* path) {
    const char* slash = strrchr(path, '/');
    const char* name = slash != NULL ? slash + 1 : path;
    if (same_letters(name, "checksum") || same_letters(name, "checksums") ||
        ends_with(name, ".sfv"))
        return true;
    for (size_t i = 0; i < sizeof algorithm_words / sizeof algorithm_words[0]; ++i) {
        const char* word = algorithm_words[i];
        /* The longest name, "sha224sums.txt", takes 14 characters and a zero, 15 of the 16 bytes;
           snprintf would cut a pattern that did not fit. */
        char names[6][16];
        snprintf(names[0], sizeof names[0], "%ssums", word);
        snprintf(names[1], sizeof names[1], "%ssums.txt", word);
        snprintf(names[2], sizeof names[2], "%ssum.txt", word);
        snprintf(names[3], sizeof names[3], ".%s", word);
        snprintf(names[4], sizeof names[4], ".%ssum", word);
        snprintf(names[5], sizeof names[5], ".%ssums", word);
        if (same_letters(name, names[0]) || same_letters(name, names[1]) ||
            same_letters(name, names[2]) || ends_with(name, names[3]) ||
            ends_with(name, names[4]) || ends_with(name, names[5]))
            return true;
    }
    return false;
}
