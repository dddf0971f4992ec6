// The desktop's stand-ins for a phone's services and the vendors' kits. Each has a source file.
#pragma once

class DesktopHost;

/// Market, permissions, photos, contacts, music service, bars, vibration and notifications.
void ServeDeviceTools(DesktopHost& host);
/// The three advert networks, in front of `SimulatedAdvert`.
void ServeAdKits(DesktopHost& host);
// These three ask the player, with `SimulatedDialog`.
void ServeSignInKits(DesktopHost& host);
void ServePaymentKits(DesktopHost& host);
void ServeShareKits(DesktopHost& host);
