/*
 * Registers DebugUILine, a component without fields or behaviour of its own.
 */
#include "ui/widgets/editing_marks.h"

REGISTER_COMPONENT(DebugUILine);
