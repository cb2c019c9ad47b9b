#include "ProgramIcon.h"

#include "IconPictures.h"

#include <QImage>
#include <QPixmap>

QIcon ProgramIcon()
{
    // The pictures are compiled in as pixels: making the icon reads no file,
    // loads no image plugin and decodes nothing (about 2 ms at every start
    // with the PNG files).
    QIcon icon;
    for (int i = 0; i < kIconPictureCount; ++i) {
        const TIconPicture& picture = kIconPictures[i];
        const QImage image(reinterpret_cast<const uchar*>(picture.Pixels), picture.Width, picture.Height,
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
