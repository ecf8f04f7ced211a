/* The host's side of GNOME Files: its file info and its module loading. */
#include "menu_host.h"

#include <nautilus-extension.h>

/* Gives the shared host a file type that answers as a NautilusFileInfo, and passes loading, menu
   requests and activation on to the Nautilus extension library, while path and type stay in the
   HostFile it derives from. */
typedef HostFile HostNautilusFile;
typedef HostFileClass HostNautilusFileClass;

static GFile* get_location(NautilusFileInfo* file) {
    return host_file_location(HOST_FILE(file));
}

static GFileType get_file_type(NautilusFileInfo* file) {
    return host_file_type(HOST_FILE(file));
}

/* Only what the extension may ask without blocking: every other call would crash. */
static void file_info_init(NautilusFileInfoInterface* interface) {
    interface->get_location = get_location;
    interface->get_file_type = get_file_type;
}

/* Deriving from HOST_TYPE_FILE is what makes the HOST_FILE casts above valid. */
G_DEFINE_TYPE_WITH_CODE(HostNautilusFile, host_nautilus_file, HOST_TYPE_FILE,
                        G_IMPLEMENT_INTERFACE(NAUTILUS_TYPE_FILE_INFO, file_info_init))

static void host_nautilus_file_class_init(HostNautilusFileClass* class_) {
    (void)class_;
}

static void host_nautilus_file_init(HostNautilusFile* file) {
    (void)file;
}

static GObject* menu_provider(const char* path) {
    /* The prefix makes the entry points nautilus_module_initialize and nautilus_module_list_types. */
    return host_menu_provider(host_type_module_get_type(), path, "nautilus_module",
                              NAUTILUS_TYPE_MENU_PROVIDER);
}

static GList* menu_items(GObject* provider, GList* files) {
    return nautilus_menu_provider_get_file_items(NAUTILUS_MENU_PROVIDER(provider), files);
}

static void activate(GObject* item) {
    nautilus_menu_item_activate(NAUTILUS_MENU_ITEM(item));
}

/* Each adapter defines this same name, so a host program can link only one of them. */
const HostFileManager host_file_manager = {
    menu_provider,
    host_nautilus_file_get_type,
    menu_items,
    activate,
};
