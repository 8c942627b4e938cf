#pragma once

#include <QPixmap>

namespace dv {

// The program's picture: a licence plate with a decal, drawn at `size` pixels.
QPixmap programPicture(int size);

} // namespace dv
