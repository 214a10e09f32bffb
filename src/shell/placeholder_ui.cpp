// Keeps the UI library non-empty while its first windows are being written.
namespace tessarin_ui_placeholder {
int unused = 0;
}
