/*
 * Reads and sets the accessibility switch with one blocking D-Bus call per use. enabled() and
 * enable() each give callStatusProperty() a method name, an optional writer for the value and a
 * reader for the reply. That function owns the connection and both messages and releases them
 * before it returns, so no state is kept between calls. A reader must accept nullptr and must not
 * hold on to the reply.
 */
#include "atspi_bus_switch.h"

#include <dbus/dbus.h>

namespace parlex::os {

namespace {

constexpr int kReplyTimeoutMs = 2000;
constexpr const char* kStatusInterface = "org.a11y.Status";
constexpr const char* kEnabledProperty = "IsEnabled";

// Sends one Properties call to the accessibility bus service on a private session-bus connection
// and hands its reply, or nullptr when nothing answered, to `read`.
template <typename Read>
bool callStatusProperty(const char* method, void (*appendValue)(DBusMessageIter*), Read read) {
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!connection) {
        dbus_error_free(&error);
        return false;
    }
    // libdbus by default ends the process when a bus connection drops, which a lost session bus
    // must not do here.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);

    DBusMessage* call =
        dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", method);
    DBusMessageIter arguments;
    dbus_message_iter_init_append(call, &arguments);
    // libdbus takes the address of the value, which for a string is the address of the char
    // pointer.
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &kStatusInterface);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &kEnabledProperty);
    // Get takes just the interface and property names; Set needs the new value as a third
    // argument.
    if (appendValue) appendValue(&arguments);

    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, kReplyTimeoutMs, &error);
    const bool answered = read(reply);
    if (reply) dbus_message_unref(reply);
    dbus_error_free(&error);
    dbus_message_unref(call);
    // A private connection has to be closed by its owner before the last reference goes.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return answered;
}

void appendTrue(DBusMessageIter* arguments) {
    // D-Bus booleans are read as a 32-bit dbus_bool_t, so a C++ bool would be too small.
    // Properties.Set expects the value wrapped in a variant.
    const dbus_bool_t enabled = TRUE;
    DBusMessageIter variant;
    dbus_message_iter_open_container(arguments, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &enabled);
    dbus_message_iter_close_container(arguments, &variant);
}

}  // namespace

bool AtspiBusSwitch::enable() {
    // An error reply also arrives as nullptr, so any reply means that the service accepted the
    // value.
    return callStatusProperty("Set", &appendTrue, [](DBusMessage* reply) { return reply != nullptr; });
}

bool AtspiBusSwitch::enabled() {
    return callStatusProperty("Get", nullptr, [](DBusMessage* reply) {
        DBusMessageIter value;
        // The types are checked at both levels, variant and then boolean, because reading a basic
        // value of another type would write something else into `enabled`.
        if (!reply || !dbus_message_iter_init(reply, &value) || dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_VARIANT) {
            return false;
        }
        DBusMessageIter inner;
        dbus_message_iter_recurse(&value, &inner);
        if (dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_BOOLEAN) return false;
        dbus_bool_t enabled = FALSE;
        dbus_message_iter_get_basic(&inner, &enabled);
        return enabled == TRUE;
    });
}

}  // namespace parlex::os
