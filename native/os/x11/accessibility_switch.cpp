/*
 * Switches the desktop's accessibility bus on by setting a D-Bus property over a short-lived
 * session bus connection, blocking the caller until the reply or the timeout.
 */
#include "accessibility_switch.h"

#include <dbus/dbus.h>

namespace parlex::os {

namespace {

constexpr int kReplyTimeoutMs = 2000;

}  // namespace

bool enableAccessibilityBus() {
    DBusError error;
    dbus_error_init(&error);
    // A private connection belongs to this function, so it can be closed below without cutting off
    // other users of libdbus's shared one.
    DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!connection) {
        dbus_error_free(&error);
        return false;
    }
    // libdbus by default ends the process when a bus connection is lost.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);

    DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                     "org.freedesktop.DBus.Properties", "Set");
    const char* interface = "org.a11y.Status";
    const char* property = "IsEnabled";
    const dbus_bool_t enabled = TRUE;
    DBusMessageIter arguments;
    DBusMessageIter variant;
    dbus_message_iter_init_append(call, &arguments);
    // Set takes interface name, property name and value in this order, the value wrapped in a
    // variant.
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &interface);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &property);
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING, &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &enabled);
    dbus_message_iter_close_container(&arguments, &variant);

    // An error reply or a timeout gives null and fills `error`.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, kReplyTimeoutMs, &error);
    const bool accepted = reply != nullptr;
    if (reply) dbus_message_unref(reply);
    dbus_error_free(&error);
    dbus_message_unref(call);
    // A private connection must be closed before its last reference is dropped.
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return accepted;
}

}  // namespace parlex::os
