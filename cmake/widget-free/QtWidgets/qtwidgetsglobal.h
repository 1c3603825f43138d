// Searched before Qt's own headers by the targets built without widgets (the
// platform core, the schema, the ledger and their tests). Every Qt Widgets header
// includes this one first, so a widget-free target that includes one stops
// here, even through Qt's common folder (<QtWidgets/...>), instead of compiling
// and failing only when a program links.
#error "A widget-free target includes a Qt Widgets header: move the code up a room (docs/ARCHITECTURE.md)"
