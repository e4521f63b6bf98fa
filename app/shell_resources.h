// The shell's resources: menu 128, accelerator table 128, the string table and the about box.
#pragma once

// Hands them to the platform by number; done once, before the frame is created.
void RegisterShellResources();

// The maker's notice of the about box and the version block.
extern const char* const kMakersNoticeLine;
