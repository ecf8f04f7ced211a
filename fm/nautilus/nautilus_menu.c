/* The menu items of GNOME Files (Nautilus 43 and later) for Marbleck Sumwick, a menu
 * provider of libnautilus-extension-4. */
#include "menu_items.h"

#include <nautilus-extension.h>

/* Provides GNOME Files with a dynamically registered menu provider whose items come from the
   shared menu code. Initialization registers the type and stores its id in types, from where the
   list function reports it. file_items then describes each selected file by location and type, and
   gets back finished items made through new_menu_item. */
#define MKSUMW_TYPE_NAUTILUS_MENU (mksumw_nautilus_menu_get_type())
G_DECLARE_FINAL_TYPE(MksumwNautilusMenu, mksumw_nautilus_menu, MKSUMW, NAUTILUS_MENU, GObject)

struct _MksumwNautilusMenu {
    /* Has to stay the first member: GObject uses a pointer to the instance as a pointer to its
       parent. */
    GObject parent_instance;
};

static void menu_provider_init(NautilusMenuProviderInterface* interface);

G_DEFINE_DYNAMIC_TYPE_EXTENDED(MksumwNautilusMenu, mksumw_nautilus_menu, G_TYPE_OBJECT, 0,
                               G_IMPLEMENT_INTERFACE_DYNAMIC(NAUTILUS_TYPE_MENU_PROVIDER,
                                                             menu_provider_init))

static void mksumw_nautilus_menu_class_init(MksumwNautilusMenuClass* class_) {
    (void)class_;
}

static void mksumw_nautilus_menu_class_finalize(MksumwNautilusMenuClass* class_) {
    (void)class_;
}

static void mksumw_nautilus_menu_init(MksumwNautilusMenu* menu) {
    (void)menu;
}

static GObject* new_menu_item(const char* name, const char* label, const char* tip,
                              const char* icon) {
    return G_OBJECT(nautilus_menu_item_new(name, label, tip, icon));
}

static GList* file_items(NautilusMenuProvider* provider, GList* files) {
    (void)provider;
    MksumwSelection* selection = mksumw_selection_new();
    for (GList* file = files; file != NULL; file = file->next) {
        GFile* location = nautilus_file_info_get_location(file->data);
        /* A file without a local path is added as well; one such entry leaves the whole selection
           without items, rather than being silently dropped from the command. */
        mksumw_selection_add(selection, location, nautilus_file_info_get_file_type(file->data));
        g_object_unref(location);
    }
    GList* items = mksumw_menu_items(selection, new_menu_item);
    /* Each item took a reference of its own, so the selection lives until the last item goes. With
       no items made, it is freed here and the returned list is NULL. */
    mksumw_selection_unref(selection);
    return items;
}

static void menu_provider_init(NautilusMenuProviderInterface* interface) {
    interface->get_file_items = file_items;
}

static GType types[1];

G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
    mksumw_nautilus_menu_register_type(module);
    types[0] = MKSUMW_TYPE_NAUTILUS_MENU;
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** list, int* count) {
    *list = types;
    *count = G_N_ELEMENTS(types);
}
