// Anchor translation unit so that layers with no sources yet still form a library.
