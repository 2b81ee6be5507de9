/* The stand-in host's own entries for the test build of the add-in: not part of the
 * host's toolkit, absent from a real host. */
#ifndef VK_STANDIN_ENTRIES_H
#define VK_STANDIN_ENTRIES_H

#ifdef __cplusplus
extern "C" {
#endif

/* The setting overrides the stand-in was given (vkhost --set KEY=VALUE, or a test), in
 * order: 0 and the pair at index, -1 past the end or for a null out pointer. The texts
 * stay valid until the overrides change. */
int VkStandinSettingOverrideGet(int index, const char** key, const char** value);

#ifdef __cplusplus
}
#endif

#endif
