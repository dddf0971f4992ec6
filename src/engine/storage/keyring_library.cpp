// The keyring's functions that the engine calls. The first look into the keyring loads its library, with the
// libraries of the desktop's message bus that it brings, none of which the start needs. The plain table
// and error functions come from the general library, which the text shaper links anyway.

#include <libsecret/secret.h>

#include "engine/library.h"

namespace {

engine::Library& Secret() {
  // Held to the end of the process: what is torn down at its exit may still call into it.
  static engine::Library& library = *new engine::Library("libsecret-1.so.0");
  return library;
}

}  // namespace

extern "C" {

PELMORA_FORWARD(Secret(), gchar*, secret_password_lookupv_sync,
                (const SecretSchema* schema, GHashTable* attributes, GCancellable* cancellable,
                 GError** error),
                (schema, attributes, cancellable, error))
PELMORA_FORWARD(Secret(), gboolean, secret_password_clearv_sync,
                (const SecretSchema* schema, GHashTable* attributes, GCancellable* cancellable,
                 GError** error),
                (schema, attributes, cancellable, error))
PELMORA_FORWARD(Secret(), gboolean, secret_password_storev_sync,
                (const SecretSchema* schema, GHashTable* attributes, const gchar* collection,
                 const gchar* label, const gchar* password, GCancellable* cancellable, GError** error),
                (schema, attributes, collection, label, password, cancellable, error))
PELMORA_FORWARD(Secret(), void, secret_password_free, (gchar * password), (password))

// Found among the libraries that the keyring's brings.
PELMORA_FORWARD(Secret(), GCancellable*, g_cancellable_new, (), ())
PELMORA_FORWARD(Secret(), void, g_cancellable_cancel, (GCancellable * cancellable), (cancellable))
PELMORA_FORWARD(Secret(), gboolean, g_cancellable_is_cancelled, (GCancellable * cancellable), (cancellable))
PELMORA_FORWARD(Secret(), void, g_object_unref, (gpointer object), (object))

}  // extern "C"
