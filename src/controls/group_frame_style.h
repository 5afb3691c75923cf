// The frame of a captioned group, drawn as the Fusion style draws it but without the cost
// that Fusion's own drawing has at start-up: Fusion reads its frame image by file name,
// and the toolkit then loads every image-format plug-in installed to find out what kind of
// image the file is. Here the image is read as the PNG file that it is.
#pragma once

class QStyle;

namespace zellupo {

// The style for a group box: Fusion with the cheaper frame when the application's style
// is Fusion, else none (nullptr: the box keeps the application's style). One for the whole
// program, owned by the application object.
[[nodiscard]] QStyle* groupFrameStyle();

}  // namespace zellupo
