/*
 * Arranges children in a grid of equal cells and reports the size that grid asks for. The input
 * passes turn the child count and the constraint into columns or rows; the layout passes then size
 * the children and finally place them. Without a fixed count, the vertical input depends on the
 * rectangle's current width, so the width must be settled before that pass runs. The setters
 * refuse values that are not finite, which keeps them out of this arithmetic.
 */
#include "engine/Widgets/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Content/Serialization.h"
#include "engine/Content/TypeRegistry.h"

namespace engine {

CAMPER_DEFINE_FIELDS(GridLayoutGroup)
CAMPER_REGISTER_TYPE(GridLayoutGroup)

namespace {
// Rounds up so that a partly filled line still counts: 7 children at 3 per line give (7 + 2) / 3 =
// 3 lines.
int CeilDiv(int count, int per) { return per > 0 ? (count + per - 1) / per : count; }

// How many cells of `cell` with `spacing` fit `space`; at least 1, and any number when cells take no room.
int Fitting(float space, float cell, float spacing) {
    const float step = cell + spacing;
    if (!(step > 0.0f)) return INT_MAX;
    // n cells have only n - 1 gaps, so one spacing is added to the space before dividing. A space
    // of 320 with cells of 100 and spacing of 10 gives 330 / 110 = 3. The small extra keeps float
    // rounding from losing a cell that fits exactly.
    const float fit = std::floor((space + spacing + 0.001f) / step);
    // The limit is tested before the cast, as converting a float too large for an int is
    // undefined. Too little or negative space still gives 1.
    return fit >= static_cast<float>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(fit));
}
}  // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
    if (!RefusedNotFinite(size, "cell size")) SetProperty(_cellSize, size);
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (!RefusedNotFinite(spacing, "spacing")) SetProperty(_spacing, spacing);
}

int GridLayoutGroup::ColumnsFitting(float width) const {
    return Fitting(width - Padding().Horizontal(), Cell().x, _spacing.x);
}

int GridLayoutGroup::RowsFitting(float height) const {
    return Fitting(height - Padding().Vertical(), Cell().y, _spacing.y);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(RectChildren().size());
    int minColumns = 1, preferredColumns = 1;
    switch (_constraint) {
        case Constraint::FixedColumnCount: minColumns = preferredColumns = ConstraintCount(); break;
        case Constraint::FixedRowCount: minColumns = preferredColumns = CeilDiv(count, ConstraintCount()); break;
        // The minimum stays at one column, while the preferred width aims at a roughly square
        // block: 10 children give the square root rounded up, 4 columns.
        default: preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))); break;
    }
    auto width = [&](int columns) {
        // The opposite of the sum in Fitting: three columns of 100 with spacing of 10 take 330 -
        // 10 = 320, plus the padding.
        return Padding().Horizontal() + (Cell().x + _spacing.x) * static_cast<float>(columns) - _spacing.x;
    };
    SetLayoutInputForAxis(width(minColumns), width(std::max(minColumns, preferredColumns)), -1.0f, Axis::Horizontal);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    const int count = static_cast<int>(RectChildren().size());
    int rows = 1;
    switch (_constraint) {
        case Constraint::FixedColumnCount: rows = CeilDiv(count, ConstraintCount()); break;
        case Constraint::FixedRowCount: rows = ConstraintCount(); break;
        // Reads the width the rectangle has now. If 3 columns fit it, 7 children need 3 rows.
        default: rows = CeilDiv(count, ColumnsFitting(GetRectTransform().Size().x)); break;
    }
    const float height = Padding().Vertical() + (Cell().y + _spacing.y) * static_cast<float>(rows) - _spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, Axis::Vertical);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // The sizes now; the places once the height is known.
    GatherChildren();
    for (RectTransform* child : RectChildren()) {
        // The zero offsets are placeholders; SetLayoutVertical sets both axes again with the real
        // positions.
        SetChildAlongAxis(*child, Axis::Horizontal, 0.0f, Cell().x);
        SetChildAlongAxis(*child, Axis::Vertical, 0.0f, Cell().y);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    GatherChildren();
    const int count = static_cast<int>(RectChildren().size());
    if (count == 0) return;
    const Vector2 size = GetRectTransform().Size();
    int columns = 1, rows = 1;
    switch (_constraint) {
        case Constraint::FixedColumnCount:
            columns = ConstraintCount();
            rows = CeilDiv(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = ConstraintCount();
            columns = CeilDiv(count, rows);
            break;
        default:
            columns = ColumnsFitting(size.x);
            rows = RowsFitting(size.y);
            break;
    }
    const bool alongRows = _startAxis == StartAxis::Horizontal;
    // The start axis decides which count is the line length; the number of lines then follows from
    // the children. With 3 fixed columns, 7 children and a vertical start axis, rows is 3, so the
    // lines are columns of three.
    const int perLine = std::max(1, alongRows ? columns : rows);
    const int lines = CeilDiv(count, perLine);
    // The block of cells the children fill, aligned as a whole; children beyond what fits overflow it.
    const int usedX = alongRows ? std::min(perLine, count) : lines;
    const int usedY = alongRows ? lines : std::min(perLine, count);
    const Vector2 cell = Cell();
    // Covers filled cells only: if 5 fit a row but there are 3 children, the width is three cells
    // and two gaps, and alignment moves just that block.
    const Vector2 required(usedX * cell.x + (usedX - 1) * _spacing.x, usedY * cell.y + (usedY - 1) * _spacing.y);
    const Vector2 start(StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y));
    // Held to 0 to 3, so a stored value outside the enum still picks a corner.
    const int corner = std::clamp(static_cast<int>(_startCorner), 0, 3);
    for (int i = 0; i < count; ++i) {
        // With 3 per line, child 5 is at x = 2, y = 1 when lines are rows, and at x = 1, y = 2
        // when they are columns.
        int x = alongRows ? i % perLine : i / perLine;
        int y = alongRows ? i / perLine : i % perLine;
        // Odd corners mirror the columns, and corners 2 and 3 mirror the rows. Mirroring stays
        // within the used block: with 3 columns used, column 0 becomes 2, so a short last row
        // starts from the right.
        if (corner % 2 == 1) x = usedX - 1 - x;
        if (corner / 2 == 1) y = usedY - 1 - y;
        RectTransform& child = *RectChildren()[static_cast<size_t>(i)];
        SetChildAlongAxis(child, Axis::Horizontal, start.x + (cell.x + _spacing.x) * static_cast<float>(x), cell.x);
        SetChildAlongAxis(child, Axis::Vertical, start.y + (cell.y + _spacing.y) * static_cast<float>(y), cell.y);
    }
}

}  // namespace engine
