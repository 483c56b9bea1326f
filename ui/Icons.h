// The window's images, drawn by the program itself so that no image files need shipping.
#pragma once

#include <QIcon>

namespace zelvar {

enum class Flag { Russia, UnitedKingdom, Europe, NorthAmerica, Asia };
enum class Tool { Settings, Folder, Zip, Collapse, Expand, ServerInfoOn, ServerInfoOff };

QIcon FlagIcon(Flag flag);
QIcon ToolIcon(Tool tool);
// "Scan", "Delete", "Zip", "Load": the progress panels' pictures.
QIcon PanelIcon(const QString& name);
// The program's own icon (the window and the desktop entry's).
QIcon AppIcon();

}  // namespace zelvar
