// The production add-in module: the core linked whole, nothing else. It keeps the
// built-in defaults of every setting.
extern "C" {
__attribute__((visibility("default"))) extern const char vk_module_kind[];
const char vk_module_kind[] = "production";
}
