#pragma once
/* A stand-in for a file manager that loads its extension module, asks it for the menu
 * items of a few selections and activates each, as the file manager would. Each file
 * manager's side (its file-info interface, its module loading) is a small adapter of its
 * own; menu_host.c is what they share. */

#include <gio/gio.h>
#include <gmodule.h>

/* A selected file as the stand-in knows it: its path and its type, asked once. */
#define HOST_TYPE_FILE (host_file_get_type())
G_DECLARE_DERIVABLE_TYPE(HostFile, host_file, HOST, FILE, GObject)

struct _HostFileClass {
    GObjectClass parent_class;
};

const char* host_file_path(HostFile* file);
GFileType host_file_type(HostFile* file);
/* A new GFile for the file. */
GFile* host_file_location(HostFile* file);

/* An extension module as the file managers load it: a GTypeModule whose first load runs
 * the module's ENTRY_initialize on it. A file manager whose modules expect more of it
 * (Thunar) derives from it. */
typedef struct {
    GTypeModule parent_instance;
    GModule* library;
    char* entry;
} HostTypeModule;
typedef GTypeModuleClass HostTypeModuleClass;
GType host_type_module_get_type(void);

/* Loads the module at path, a module_type, whose entry points are ENTRY_initialize and
 * ENTRY_list_types, and makes the first of its types that is a provider_type. */
GObject* host_menu_provider(GType module_type, const char* path, const char* entry,
                            GType provider_type);

/* What an adapter fills in for its file manager. */
typedef struct {
    /* The menu provider of the module at path, loaded as the file manager loads it. */
    GObject* (*menu_provider)(const char* path);
    /* A file info of the file manager's kind: a HOST_TYPE_FILE subclass. */
    GType (*file_type)(void);
    /* The provider's menu items for files (a list of file infos). */
    GList* (*menu_items)(GObject* provider, GList* files);
    void (*activate)(GObject* item);
} HostFileManager;

extern const HostFileManager host_file_manager;
