/*
 * Turns the host's contact list, a JSON file whose path the host returns, into `Contact` entries.
 */
#include "platform/native_contact_tools.h"

#include <nlohmann/json.hpp>

#include "engine/storage/files.h"
#include "util/json_extension.h"

std::vector<Contact> NativeContactTools::GetContactInfo() const {
  const std::optional<std::string> text = engine::ReadFile(nbObj_.Call<std::string>("GetPhoneContacts"));
  if (!text) return {};
  const Json list = JsonExtension::Parse(*text);
  // Other JSON gives an empty list and a warning, whereas a file that cannot be read gives one
  // silently.
  if (!list.is_array()) {
    engine::LogWarning("the host's contacts are not a JSON array");
    return {};
  }
  std::vector<Contact> contacts;
  for (const Json& entry : list)
    contacts.push_back(
        {JsonExtension::TryGetString(entry, "name"), JsonExtension::TryGetString(entry, "phone")});
  return contacts;
}
