/* The host's side of Caja: its file info and its module loading. */
#include "menu_host.h"

#include <libcaja-extension/caja-extension-types.h>
#include <libcaja-extension/caja-file-info.h>
#include <libcaja-extension/caja-menu-provider.h>
#include <libcaja-extension/caja-menu.h>

typedef HostFile HostCajaFile;
typedef HostFileClass HostCajaFileClass;

static GFile* get_location(CajaFileInfo* file) {
    return host_file_location(HOST_FILE(file));
}

static GFileType get_file_type(CajaFileInfo* file) {
    return host_file_type(HOST_FILE(file));
}

/* Only what the extension may ask without blocking: every other call would crash. */
static void file_info_init(CajaFileInfoIface* interface) {
    interface->get_location = get_location;
    interface->get_file_type = get_file_type;
}

G_DEFINE_TYPE_WITH_CODE(HostCajaFile, host_caja_file, HOST_TYPE_FILE,
                        G_IMPLEMENT_INTERFACE(CAJA_TYPE_FILE_INFO, file_info_init))

static void host_caja_file_class_init(HostCajaFileClass* class_) {
    (void)class_;
}

static void host_caja_file_init(HostCajaFile* file) {
    (void)file;
}

static GObject* menu_provider(const char* path) {
    return host_menu_provider(host_type_module_get_type(), path, "caja_module",
                              CAJA_TYPE_MENU_PROVIDER);
}

/* Through the interface: the menus are asked without a window here. */
static GList* menu_items(GObject* provider, GList* files) {
    return CAJA_MENU_PROVIDER_GET_IFACE(provider)->get_file_items(CAJA_MENU_PROVIDER(provider),
                                                                  NULL, files);
}

static void activate(GObject* item) {
    caja_menu_item_activate(CAJA_MENU_ITEM(item));
}

const HostFileManager host_file_manager = {
    menu_provider,
    host_caja_file_get_type,
    menu_items,
    activate,
};
