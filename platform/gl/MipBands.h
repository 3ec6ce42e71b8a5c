#pragma once
// A picture's smaller levels made a band of rows at a time while its rows go
// up to the GPU, so that no copy of all its levels is ever held: each band of
// the full picture gives the rows of the levels below that it covers. The
// texels are those of scene::makeMipLevels.
#include <QImage>
#include <QSize>
#include <functional>
#include <vector>

namespace platform::gl {

class MipBands {
  public:
    // For a picture of 32-bit texels of this size and format.
    MipBands(QSize size, QImage::Format format);

    // How many levels there are below the full picture.
    static int levelCount(QSize size);
    int levelCount() const { return levelCount(m_size); }
    // Rows of the full picture a band holds; bands start at multiples of it.
    int bandRows() const { return m_bandRows; }

    // Where a band's rows of one level go: the level (1 and up), the first
    // row and the rows themselves (their height is how many).
    using Sink = std::function<void(int level, int firstRow, const QImage& rows)>;
    // Gives `sink` the rows of the levels below that `band` covers: the full
    // picture's rows from `firstRow` (a multiple of bandRows(), bands in
    // order), as many as bandRows() or to the picture's end, in the format
    // given above. After the last band, the smallest levels as well. Returns
    // the bytes handed to the sink.
    std::size_t addBand(const QImage& band, int firstRow, const Sink& sink);

  private:
    QSize m_size;
    QImage::Format m_format;
    int m_bandRows = 1;
    int m_bandLevels = 0;   // levels made band by band; the rest from the last of them at the end
    QImage m_lastBandLevel; // the whole of that last level (or of the picture when no level is), gathered
};

} // namespace platform::gl
