/* The host's side of Thunar: its file info and its module loading. */
#include "menu_host.h"

#include <thunarx/thunarx.h>

/* Adapts the shared host to Thunar with two derived types. The file type answers as a
   ThunarxFileInfo from the path and type kept in HostFile. The module type adds
   ThunarxProviderPlugin to HostTypeModule, so the one object that the shared loader hands to the
   extension's initialize is both the plugin and the GTypeModule behind it, and types registered
   through the first end up in the second. */
typedef HostFile HostThunarFile;
typedef HostFileClass HostThunarFileClass;

static GFile* get_location(ThunarxFileInfo* file) {
    return host_file_location(HOST_FILE(file));
}

/* Makes a new info on each call, owned by the caller. Only the file type is set, so other
   attributes, such as the name or the content type, are absent. */
static GFileInfo* get_file_info(ThunarxFileInfo* file) {
    GFileInfo* info = g_file_info_new();
    g_file_info_set_file_type(info, host_file_type(HOST_FILE(file)));
    return info;
}

/* Only what the extension may ask without blocking: every other call would crash. */
static void file_info_init(ThunarxFileInfoIface* interface) {
    interface->get_location = get_location;
    interface->get_file_info = get_file_info;
}

G_DEFINE_TYPE_WITH_CODE(HostThunarFile, host_thunar_file, HOST_TYPE_FILE,
                        G_IMPLEMENT_INTERFACE(THUNARX_TYPE_FILE_INFO, file_info_init))

static void host_thunar_file_class_init(HostThunarFileClass* class_) {
    (void)class_;
}

static void host_thunar_file_init(HostThunarFile* file) {
    (void)file;
}

/* The plugin side that Thunar's extensions register their types through, forwarded to
 * the GTypeModule. */
typedef HostTypeModule HostThunarModule;
typedef HostTypeModuleClass HostThunarModuleClass;

/* Resident means that the module stays loaded, which matches the unload in menu_host.c that does
   nothing. */
static gboolean get_resident(const ThunarxProviderPlugin* plugin) {
    (void)plugin;
    return TRUE;
}

static void set_resident(ThunarxProviderPlugin* plugin, gboolean resident) {
    (void)plugin;
    (void)resident;
}

/* The cast holds because the plugin is a HostThunarModule, which derives from GTypeModule; the
   three functions below rely on the same. */
static GType register_type(ThunarxProviderPlugin* plugin, GType parent, const gchar* name,
                           const GTypeInfo* info, GTypeFlags flags) {
    return g_type_module_register_type(G_TYPE_MODULE(plugin), parent, name, info, flags);
}

static void add_interface(ThunarxProviderPlugin* plugin, GType instance_type, GType interface_type,
                          const GInterfaceInfo* info) {
    g_type_module_add_interface(G_TYPE_MODULE(plugin), instance_type, interface_type, info);
}

static GType register_enum(ThunarxProviderPlugin* plugin, const gchar* name,
                           const GEnumValue* values) {
    return g_type_module_register_enum(G_TYPE_MODULE(plugin), name, values);
}

static GType register_flags(ThunarxProviderPlugin* plugin, const gchar* name,
                            const GFlagsValue* values) {
    return g_type_module_register_flags(G_TYPE_MODULE(plugin), name, values);
}

static void provider_plugin_init(ThunarxProviderPluginIface* interface) {
    interface->get_resident = get_resident;
    interface->set_resident = set_resident;
    interface->register_type = register_type;
    interface->add_interface = add_interface;
    interface->register_enum = register_enum;
    interface->register_flags = register_flags;
}

/* Loading and unloading are inherited from the parent type; only the interface and its property
   are added. */
G_DEFINE_TYPE_WITH_CODE(HostThunarModule, host_thunar_module, host_type_module_get_type(),
                        G_IMPLEMENT_INTERFACE(THUNARX_TYPE_PROVIDER_PLUGIN, provider_plugin_init))

/* The interface's one property, which a plugin must have. */
enum { PROP_RESIDENT = 1 };

static void get_property(GObject* object, guint id, GValue* value, GParamSpec* param) {
    (void)object;
    (void)id;
    (void)param;
    /* The id needs no test, as the class has a single property; the answer agrees with
       get_resident. */
    g_value_set_boolean(value, TRUE);
}

/* Takes the value and drops it, so the plugin stays resident whatever an extension sets. */
static void set_property(GObject* object, guint id, const GValue* value, GParamSpec* param) {
    (void)object;
    (void)id;
    (void)value;
    (void)param;
}

static void host_thunar_module_class_init(HostThunarModuleClass* class_) {
    GObjectClass* object_class = G_OBJECT_CLASS(class_);
    /* The accessors go in before the property, because GObject checks for them when a property is
       installed. */
    object_class->get_property = get_property;
    object_class->set_property = set_property;
    /* The property's type and flags come from the interface; only the id is given here, and
       GObject wants it above zero. */
    g_object_class_override_property(object_class, PROP_RESIDENT, "resident");
}

static void host_thunar_module_init(HostThunarModule* module) {
    (void)module;
}

static GObject* menu_provider(const char* path) {
    /* The plain host_type_module type would not do here, as it lacks the plugin interface. */
    return host_menu_provider(host_thunar_module_get_type(), path, "thunar_extension",
                              THUNARX_TYPE_MENU_PROVIDER);
}

/* Through the interface: the menus are asked without a window here. */
static GList* menu_items(GObject* provider, GList* files) {
    return THUNARX_MENU_PROVIDER_GET_IFACE(provider)->get_file_menu_items(
        THUNARX_MENU_PROVIDER(provider), NULL, files);
}

static void activate(GObject* item) {
    thunarx_menu_item_activate(THUNARX_MENU_ITEM(item));
}

const HostFileManager host_file_manager = {
    menu_provider,
    host_thunar_file_get_type,
    menu_items,
    activate,
};
