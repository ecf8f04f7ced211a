#pragma once
/* What the file managers' menus offer for a selection, and the command each item starts.
 * The extensions describe the selected items (their paths and types, as the file manager
 * knows them already) and show the items made here; they hold no rule of their own.
 *
 * "Check checksum..." for one regular file:            MKSUMW --compare -- FILE
 * "Verify checksum list" for one file named as a list: MKSUMW -- LIST
 * "Create checksum list..." for files and folders:     MKSUMW --create -- PATH...
 *
 * Nothing here reads a file or waits: it runs on the file manager's own thread. */

#include <gio/gio.h>

/* The selected items, by their local paths byte for byte. Reference counted: the menu
 * items hold it until they go. */
typedef struct MksumwSelection MksumwSelection;

MksumwSelection* mksumw_selection_new(void);
void mksumw_selection_unref(MksumwSelection* selection);
/* location: the item's file; type: its type as the file manager knows it. */
void mksumw_selection_add(MksumwSelection* selection, GFile* location, GFileType type);

/* A file manager's constructor of a menu item with an "activate" signal: name, label,
 * tip, icon. */
typedef GObject* (*MksumwNewMenuItem)(const char* name, const char* label, const char* tip,
                                      const char* icon);

/* The file manager's menu items for the selection, in menu order, each starting the
 * program with its command when activated. */
GList* mksumw_menu_items(MksumwSelection* selection, MksumwNewMenuItem new_item);
