// What a desktop really has to offer the game: its packaged files, the clipboard and a device id.
#pragma once

class DesktopHost;

void ServeDesktopTools(DesktopHost& host);
