/* The menu items of Caja, the MATE file manager, for Marbleck Sumwick, a menu
 * provider of libcaja-extension. */
#include "menu_items.h"

#include <libcaja-extension/caja-extension-types.h>
#include <libcaja-extension/caja-file-info.h>
#include <libcaja-extension/caja-menu-provider.h>
#include <libcaja-extension/caja-menu.h>

/* Registers a GObject type that implements Caja's menu provider interface and passes Caja's
   selected files to the shared menu code, which decides on the items. caja_module_initialize has
   to run before caja_module_list_types, since it fills the array that the latter hands out. For a
   menu, file_items copies paths and types into a selection and lends the shared code
   new_menu_item, so that the items are Caja's own. */
#define MKSUMW_TYPE_CAJA_MENU (mksumw_caja_menu_get_type())
G_DECLARE_FINAL_TYPE(MksumwCajaMenu, mksumw_caja_menu, MKSUMW, CAJA_MENU, GObject)

struct _MksumwCajaMenu {
    GObject parent_instance;
};

static void menu_provider_init(CajaMenuProviderIface* interface);

G_DEFINE_DYNAMIC_TYPE_EXTENDED(MksumwCajaMenu, mksumw_caja_menu, G_TYPE_OBJECT, 0,
                               G_IMPLEMENT_INTERFACE_DYNAMIC(CAJA_TYPE_MENU_PROVIDER,
                                                             menu_provider_init))

static void mksumw_caja_menu_class_init(MksumwCajaMenuClass* class_) {
    (void)class_;
}

/* G_DEFINE_DYNAMIC_TYPE_EXTENDED refers to this function by name, so it has to exist although the
   class holds nothing to release. */
static void mksumw_caja_menu_class_finalize(MksumwCajaMenuClass* class_) {
    (void)class_;
}

static void mksumw_caja_menu_init(MksumwCajaMenu* menu) {
    (void)menu;
}

static GObject* new_menu_item(const char* name, const char* label, const char* tip,
                              const char* icon) {
    return G_OBJECT(caja_menu_item_new(name, label, tip, icon));
}

static GList* file_items(CajaMenuProvider* provider, GtkWidget* window, GList* files) {
    (void)provider;
    (void)window;
    MksumwSelection* selection = mksumw_selection_new();
    for (GList* file = files; file != NULL; file = file->next) {
        GFile* location = caja_file_info_get_location(file->data);
        mksumw_selection_add(selection, location, caja_file_info_get_file_type(file->data));
        /* The selection keeps the path as a string of its own, not the GFile, so the reference
           obtained above ends here. */
        g_object_unref(location);
    }
    GList* items = mksumw_menu_items(selection, new_menu_item);
    mksumw_selection_unref(selection);
    return items;
}

static void menu_provider_init(CajaMenuProviderIface* interface) {
    interface->get_file_items = file_items;
}

static GType types[1];

G_MODULE_EXPORT void caja_module_initialize(GTypeModule* module) {
    /* Registration comes first: it sets the type id that the get_type call below merely returns. */
    mksumw_caja_menu_register_type(module);
    types[0] = MKSUMW_TYPE_CAJA_MENU;
}

G_MODULE_EXPORT void caja_module_shutdown(void) {}

G_MODULE_EXPORT void caja_module_list_types(const GType** list, int* count) {
    *list = types;
    *count = G_N_ELEMENTS(types);
}
