// A subsystem folder with no sources yet still builds a library.
