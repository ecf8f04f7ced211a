#include "menu_items.h"

#include "checksum_list_names.h"

/* The program's icon, by its name in the icon theme. */
static const char icon_name[] = "marbleck-sumwick";

typedef enum { MKSUMW_CHECK, MKSUMW_VERIFY, MKSUMW_CREATE } MksumwAction;

typedef struct {
    MksumwAction action;
    const char* name; /* the item's identifier in the file manager */
    const char* label;
    const char* tip;
} MksumwMenuEntry;

static const MksumwMenuEntry check_entry = {
    MKSUMW_CHECK, "MarbleckSumwick::check", "Check checksum...",
    "Compare the file with its checksum, as published beside it"};
static const MksumwMenuEntry verify_entry = {MKSUMW_VERIFY, "MarbleckSumwick::verify",
                                             "Verify checksum list",
                                             "Check every file that the list names"};
static const MksumwMenuEntry create_entry = {
    MKSUMW_CREATE, "MarbleckSumwick::create", "Create checksum list...",
    "Make a checksum list of the files, and of every file in the folders"};

typedef struct {
    char* path; /* NULL for an item that is no local file */
    GFileType type;
} MksumwItem;

struct MksumwSelection {
    gatomicrefcount references;
    GArray* items; /* of MksumwItem */
};

static void clear_item(gpointer item) {
    g_free(((MksumwItem*)item)->path);
}

MksumwSelection* mksumw_selection_new(void) {
    MksumwSelection* selection = g_new0(MksumwSelection, 1);
    g_atomic_ref_count_init(&selection->references);
    selection->items = g_array_new(FALSE, TRUE, sizeof(MksumwItem));
    g_array_set_clear_func(selection->items, clear_item);
    return selection;
}

static MksumwSelection* selection_ref(MksumwSelection* selection) {
    g_atomic_ref_count_inc(&selection->references);
    return selection;
}

void mksumw_selection_unref(MksumwSelection* selection) {
    if (!g_atomic_ref_count_dec(&selection->references))
        return;
    g_array_unref(selection->items);
    g_free(selection);
}

void mksumw_selection_add(MksumwSelection* selection, GFile* location, GFileType type) {
    /* The path's bytes as the file system has them: never a URI or display name. */
    MksumwItem item = {g_file_get_path(location), type};
    g_array_append_val(selection->items, item);
}

static const MksumwItem* item_at(const MksumwSelection* selection, guint index) {
    return &g_array_index(selection->items, MksumwItem, index);
}

/* Every item a local file of one of the types. */
static gboolean all_local(const MksumwSelection* selection, gboolean folders_too) {
    for (guint i = 0; i < selection->items->len; ++i) {
        const MksumwItem* item = item_at(selection, i);
        const gboolean fits = item->type == G_FILE_TYPE_REGULAR ||
                              (folders_too && item->type == G_FILE_TYPE_DIRECTORY);
        if (item->path == NULL || !fits)
            return FALSE;
    }
    return selection->items->len > 0;
}

/* The entries that fit the selection, in menu order; returns how many. */
static guint menu_entries(const MksumwSelection* selection, const MksumwMenuEntry* entries[3]) {
    guint count = 0;
    if (selection->items->len == 1 && all_local(selection, FALSE)) {
        entries[count++] = &check_entry;
        if (mksumw_is_checksum_list_name(item_at(selection, 0)->path))
            entries[count++] = &verify_entry;
    }
    if (all_local(selection, TRUE))
        entries[count++] = &create_entry;
    return count;
}

/* The program's arguments for the action, the program first. */
static char** command_of(const MksumwSelection* selection, MksumwAction action) {
    GPtrArray* arguments = g_ptr_array_new();
    g_ptr_array_add(arguments, g_strdup(MKSUMW_PROGRAM));
    if (action == MKSUMW_CHECK)
        g_ptr_array_add(arguments, g_strdup("--compare"));
    else if (action == MKSUMW_CREATE)
        g_ptr_array_add(arguments, g_strdup("--create"));
    /* The names after "--", so that one beginning with "-" is never taken for an option. */
    g_ptr_array_add(arguments, g_strdup("--"));
    for (guint i = 0; i < selection->items->len; ++i)
        g_ptr_array_add(arguments, g_strdup(item_at(selection, i)->path));
    g_ptr_array_add(arguments, NULL);
    return (char**)g_ptr_array_free(arguments, FALSE);
}

/* The program gets its own process, started without a shell; GLib reaps it when it ends,
 * and the file manager never waits for it. */
static void start(GObject* item, gpointer action) {
    const MksumwSelection* selection = g_object_get_data(item, "mksumw-selection");
    char** command = command_of(selection, (MksumwAction)GPOINTER_TO_INT(action));
    GError* error = NULL;
    if (!g_spawn_async(NULL, command, NULL, G_SPAWN_DEFAULT, NULL, NULL, NULL, &error)) {
        g_warning("Marbleck Sumwick could not be started: %s", error->message);
        g_error_free(error);
    }
    g_strfreev(command);
}

/* The item holds the selection from now on. */
static void connect_item(GObject* item, MksumwSelection* selection, MksumwAction action) {
    g_object_set_data_full(item, "mksumw-selection", selection_ref(selection),
                           (GDestroyNotify)mksumw_selection_unref);
    g_signal_connect(item, "activate", G_CALLBACK(start), GINT_TO_POINTER(action));
}

GList* mksumw_menu_items(MksumwSelection* selection, MksumwNewMenuItem new_item) {
    const MksumwMenuEntry* entries[3];
    const guint count = menu_entries(selection, entries);
    GList* items = NULL;
    for (guint i = 0; i < count; ++i) {
        GObject* item = new_item(entries[i]->name, entries[i]->label, entries[i]->tip, icon_name);
        connect_item(item, selection, entries[i]->action);
        items = g_list_append(items, item);
    }
    return items;
}
