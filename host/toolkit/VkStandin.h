/* The stand-in host's own entries for the test build of the add-in: not part of the
 * host's toolkit, absent from a real host. */
#ifndef VK_STANDIN_ENTRIES_H
#define VK_STANDIN_ENTRIES_H

#ifdef __cplusplus
extern "C" {
#endif

/* The setting overrides the stand-in was given (vkhost --set KEY=VALUE and --unset KEY,
 * or a test), in order: 0 and the pair at index, -1 past the end or for a null out
 * pointer. *value is null for a setting to be made absent. The texts stay valid until
 * the overrides change. */
int VkStandinSettingOverrideGet(int index, const char** key, const char** value);
/* A line of the test build for whoever runs the host, apart from the add-in's own
 * trace: journaled as a note (vkhost prints it). -1 for a null text. */
int VkStandinNote(const char* text);

/* What the test build exports for vkhost's "settings": the settings record as it stands,
 * one line "NAME = VALUE" per setting; the text stays valid until the next call. */
typedef const char* (*VkSettingsTextFn)(void);
#define VK_SETTINGS_TEXT_SYMBOL "vk_settings_text"

#ifdef __cplusplus
}
#endif

#endif
