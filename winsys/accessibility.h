// What screen readers are told about the program's own kinds of control:
// picture boxes that answer presses are buttons, other picture boxes are
// pictures, and link labels are links, each named by its accessible name or
// else by its text.
#pragma once

// Registers the descriptions with Qt's accessibility; call once at start.
void InstallAccessibleRoles();
