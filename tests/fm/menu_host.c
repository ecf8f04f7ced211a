/* Usage: HOST MODULE PROGRAM
 * Loads MODULE, a file manager's extension, asks it for the menu items of a few
 * selections in a scratch folder and activates each, with the start of the program
 * recorded instead of run. Prints each selection, each item's label and icon and the exact
 * arguments it would start, byte for byte ({folder} for the scratch folder, {program} for
 * PROGRAM), for the test to compare with the table every file manager shares. */
#include "menu_host.h"

#include <glib/gstdio.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

/* Plays the file manager for one extension module. The adapter in host_file_manager loads the
   module and gives a provider; for each selection, main builds file objects with a path and a
   type, asks for menu items and activates them. A start through g_spawn_async lands in the
   definition here, which leaves its arguments in started; print_item clears that before an
   activation and prints it after. Failures go to g_error, which ends the process, so they need no
   clean-up. */
typedef struct {
    char* path;
    GFileType type;
} HostFilePrivate;

/* GObject zeroes the private data, so path is NULL until selected_files sets it, and finalize can
   free it either way. */
G_DEFINE_TYPE_WITH_PRIVATE(HostFile, host_file, G_TYPE_OBJECT)

static void host_file_finalize(GObject* object) {
    g_free(((HostFilePrivate*)host_file_get_instance_private(HOST_FILE(object)))->path);
    /* The parent's finalize comes last, as the private data must still be there when path is
       freed. */
    G_OBJECT_CLASS(host_file_parent_class)->finalize(object);
}

static void host_file_class_init(HostFileClass* class_) {
    G_OBJECT_CLASS(class_)->finalize = host_file_finalize;
}

static void host_file_init(HostFile* file) {
    (void)file;
}

static HostFilePrivate* private_of(HostFile* file) {
    return host_file_get_instance_private(file);
}

const char* host_file_path(HostFile* file) {
    return private_of(file)->path;
}

GFileType host_file_type(HostFile* file) {
    return private_of(file)->type;
}

/* The caller owns the reference it gets. Making a GFile does no I/O, so this cannot block. */
GFile* host_file_location(HostFile* file) {
    return g_file_new_for_path(private_of(file)->path);
}

G_DEFINE_TYPE(HostTypeModule, host_type_module, G_TYPE_TYPE_MODULE)

static gpointer module_symbol(HostTypeModule* module, const char* name) {
    /* With the entry "nautilus_module" and the name "initialize" this looks up
       nautilus_module_initialize. */
    char* symbol_name = g_strdup_printf("%s_%s", module->entry, name);
    gpointer symbol = NULL;
    /* g_error does not return, so callers cast and call the result without a test. */
    if (!g_module_symbol(module->library, symbol_name, &symbol))
        g_error("%s: %s", symbol_name, g_module_error());
    g_free(symbol_name);
    return symbol;
}

/* GTypeModule calls this when its use count leaves zero. The library stays set from then on, so a
   later load neither opens the module nor initializes it again. */
static gboolean host_type_module_load(GTypeModule* type_module) {
    HostTypeModule* module = (HostTypeModule*)type_module;
    if (module->library == NULL) {
        module->library = g_module_open(type_module->name, G_MODULE_BIND_LOCAL);
        if (module->library == NULL)
            g_error("%s", g_module_error());
        ((void (*)(GTypeModule*))module_symbol(module, "initialize"))(type_module);
    }
    return TRUE;
}

/* The types stay registered: a module once loaded stays, as in the file managers. */
static void host_type_module_unload(GTypeModule* type_module) {
    (void)type_module;
}

static void host_type_module_class_init(HostTypeModuleClass* class_) {
    class_->load = host_type_module_load;
    class_->unload = host_type_module_unload;
}

static void host_type_module_init(HostTypeModule* module) {
    (void)module;
}

/* Gives NULL when no listed type is a provider_type, which main treats as fatal. The use count
   taken here is not given back, so the module stays in use for the objects made from it. */
GObject* host_menu_provider(GType module_type, const char* path, const char* entry,
                            GType provider_type) {
    HostTypeModule* module = g_object_new(module_type, NULL);
    /* The name and the entry must be set before g_type_module_use, whose load opens the one as a
       path and puts the other before the symbol names. */
    g_type_module_set_name(G_TYPE_MODULE(module), path);
    module->entry = g_strdup(entry);
    if (!g_type_module_use(G_TYPE_MODULE(module)))
        g_error("cannot load %s", path);
    const GType* types = NULL;
    int count = 0;
    ((void (*)(const GType**, int*))module_symbol(module, "list_types"))(&types, &count);
    for (int i = 0; i < count; ++i)
        if (g_type_is_a(types[i], provider_type))
            return g_object_new(types[i], NULL);
    return NULL;
}

/* The program's start, as the extension asks GLib for it: recorded here instead. This
 * definition in the host is found before GLib's by the module, which the host loads. */
static char** started = NULL;
static char* started_folder = NULL;

/* Keeps copies, as the caller may free its own arguments afterwards, and only of the latest start.
   TRUE tells the extension that the start worked, though no process exists and child_pid is not
   written. */
G_MODULE_EXPORT gboolean g_spawn_async(const gchar* working_directory, gchar** argv, gchar** envp,
                                       GSpawnFlags flags, GSpawnChildSetupFunc child_setup,
                                       gpointer user_data, GPid* child_pid, GError** error) {
    (void)envp;
    (void)flags;
    (void)child_setup;
    (void)user_data;
    (void)child_pid;
    (void)error;
    g_strfreev(started);
    started = g_strdupv(argv);
    g_free(started_folder);
    /* g_strdup gives NULL for NULL, so a start without a working folder prints no "(in ...)" part. */
    started_folder = g_strdup(working_directory);
    return TRUE;
}

/* An argument byte for byte: quoted, with quotes, backslashes and every byte outside
 * printable ASCII escaped; the scratch folder and the program by name. */
static void print_argument(const char* argument, const char* folder, const char* program) {
    if (strcmp(argument, program) == 0) {
        fputs("{program}", stdout);
        return;
    }
    putchar('"');
    const size_t folder_length = strlen(folder);
    /* Only the prefix is replaced: with the folder /tmp/f, /tmp/f/x.iso prints as
       "{folder}/x.iso", quotes included. */
    if (strncmp(argument, folder, folder_length) == 0) {
        fputs("{folder}", stdout);
        argument += folder_length;
    }
    /* Read as unsigned, the byte 0xe9 is 233 and prints as \xe9; as a signed char it would be
       negative and print as \xffffffe9. */
    for (const unsigned char* byte = (const unsigned char*)argument; *byte != '\0'; ++byte) {
        if (*byte == '"' || *byte == '\\')
            printf("\\%c", *byte);
        else if (*byte < 0x20 || *byte >= 0x7f)
            printf("\\x%02x", *byte);
        else
            putchar(*byte);
    }
    putchar('"');
}

/* Names left out are NULL and end the list: two files leave names[2] NULL. */
typedef struct {
    const char* title;
    const char* names[3];
} HostSelection;

/* Each name must be one that make_scratch_folder makes, or type_of ends the run. */
static const HostSelection selections[] = {
    {"a regular file", {"x.iso"}},
    {"a checksum list", {"x.iso.SHA256"}},
    {"a folder", {"photos"}},
    {"two files", {"x.iso", "y.bin"}},
    {"a special file", {"fifo"}},
    {"a name that begins with - and is not UTF-8", {"-caf\xe9 1.iso"}},
};

/* Both the making and the removal loop over this table, so a name added here needs no other
   change. The space after \xe9 matters: a hex escape takes in every hex digit that follows, and
   would swallow the 1. */
static const char* const regular_files[] = {"x.iso", "x.iso.SHA256", "y.bin", "-caf\xe9 1.iso"};

static char* in_folder(const char* folder, const char* name) {
    return g_build_filename(folder, name, NULL);
}

static char* make_scratch_folder(void) {
    GError* error = NULL;
    char* folder = g_dir_make_tmp("mksumw-fm-host-XXXXXX", &error);
    if (folder == NULL)
        g_error("%s", error->message);
    for (size_t i = 0; i < G_N_ELEMENTS(regular_files); ++i) {
        char* path = in_folder(folder, regular_files[i]);
        if (!g_file_set_contents(path, "abc", 3, &error))
            g_error("%s", error->message);
        g_free(path);
    }
    char* photos = in_folder(folder, "photos");
    char* fifo = in_folder(folder, "fifo");
    /* A FIFO is a special file that can be made without privileges. */
    if (g_mkdir(photos, 0700) != 0 || mkfifo(fifo, 0600) != 0)
        g_error("cannot make the folder and the FIFO in %s", folder);
    g_free(photos);
    g_free(fifo);
    return folder;
}

/* Frees folder too, so the caller must not use it afterwards. g_rmdir removes only an empty
   folder, so whatever was made has to be listed here. */
static void remove_scratch_folder(char* folder) {
    const char* names[G_N_ELEMENTS(regular_files) + 2] = {"photos", "fifo"};
    /* The first two slots are set by the initializer and the four regular names follow, six in
       all. g_remove takes files and empty folders alike, so photos needs no case of its own. */
    memcpy(names + 2, regular_files, sizeof regular_files);
    for (size_t i = 0; i < G_N_ELEMENTS(names); ++i) {
        char* path = in_folder(folder, names[i]);
        g_remove(path);
        g_free(path);
    }
    g_rmdir(folder);
    g_free(folder);
}

/* The type of each file asked of the file system once, as a file manager asks it. */
static GFileType type_of(const char* path) {
    struct stat status;
    /* lstat neither opens the file nor follows a link; a symbolic link would come out as special,
       like the FIFO. */
    if (lstat(path, &status) != 0)
        g_error("cannot ask for %s", path);
    return S_ISREG(status.st_mode)   ? G_FILE_TYPE_REGULAR
           : S_ISDIR(status.st_mode) ? G_FILE_TYPE_DIRECTORY
                                     : G_FILE_TYPE_SPECIAL;
}

/* The objects are of the adapter's type, so the extension's questions reach the adapter's
   interface functions. The caller owns the list and a reference to each. */
static GList* selected_files(const char* folder, const HostSelection* selection) {
    GList* files = NULL;
    /* The bound is tested first, since a selection with all three names has no NULL to stop at. */
    for (size_t i = 0; i < G_N_ELEMENTS(selection->names) && selection->names[i] != NULL; ++i) {
        HostFile* file = g_object_new(host_file_manager.file_type(), NULL);
        private_of(file)->path = in_folder(folder, selection->names[i]);
        private_of(file)->type = type_of(private_of(file)->path);
        files = g_list_append(files, file);
    }
    return files;
}

static void print_item(GObject* item, const char* folder, const char* program) {
    char* label = NULL;
    char* icon = NULL;
    /* Read by property name, so one piece of code serves each file manager's item type. The
       strings are copies, freed here. */
    g_object_get(item, "label", &label, "icon", &icon, NULL);
    printf("  %s [%s]:", label, icon);
    g_free(label);
    g_free(icon);
    /* Without this an item that starts nothing would show the arguments of the item before.
       started_folder can stay, as it is read only after a new start has replaced it. */
    g_clear_pointer(&started, g_strfreev);
    host_file_manager.activate(item);
    /* No main loop is run here, so a start counts only if it is made within the activate call. */
    if (started == NULL) {
        puts(" (nothing started)");
        return;
    }
    for (char** argument = started; *argument != NULL; ++argument) {
        putchar(' ');
        print_argument(*argument, folder, program);
    }
    if (started_folder != NULL)
        printf(" (in %s)", started_folder);
    putchar('\n');
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s MODULE PROGRAM\n", argv[0]);
        return 2;
    }
    char* folder = make_scratch_folder();
    GObject* provider = host_file_manager.menu_provider(argv[1]);
    if (provider == NULL)
        g_error("%s provides no menu", argv[1]);
    for (size_t i = 0; i < G_N_ELEMENTS(selections); ++i) {
        printf("%s\n", selections[i].title);
        GList* files = selected_files(folder, &selections[i]);
        GList* items = host_file_manager.menu_items(provider, files);
        if (items == NULL)
            puts("  (no item)");
        for (GList* item = items; item != NULL; item = item->next)
            print_item(item->data, folder, argv[2]);
        /* Both calls accept NULL, so a selection without items needs no case of its own. */
        g_list_free_full(items, g_object_unref);
        g_list_free_full(files, g_object_unref);
    }
    g_object_unref(provider);
    remove_scratch_folder(folder);
    return 0;
}
