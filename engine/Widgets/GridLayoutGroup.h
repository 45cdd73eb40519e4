#pragma once

#include "engine/Content/FieldMacros.h"
#include "engine/Widgets/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled from a corner along rows (horizontal start axis) or columns,
// `spacing` apart, and the whole grid placed in the group by the child alignment. How many columns:
// a fixed count, enough rows for a fixed row count, or (flexible) as many as fit the group's width.
// Every child takes the cell size.
class GridLayoutGroup final : public LayoutGroup {
    CAMPER_FIELDS(GridLayoutGroup, LayoutGroup, _startCorner, _startAxis, _cellSize, _spacing, _constraint,
                  _constraintCount)

public:
    // The numbers are what content uses.
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class StartAxis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { SetProperty(_startCorner, corner); }
    StartAxis GetStartAxis() const { return _startAxis; }
    void SetStartAxis(StartAxis axis) { SetProperty(_startAxis, axis); }
    // Sizes below 0 count as 0; not-finite ones are refused.
    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { SetProperty(_constraint, constraint); }
    // At least 1.
    int ConstraintCount() const { return std::max(1, _constraintCount); }
    void SetConstraintCount(int count) { SetProperty(_constraintCount, std::max(1, count)); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    Vector2 Cell() const { return glm::max(_cellSize, Vector2(0.0f)); }
    // Columns that fit `width`; at least 1.
    int ColumnsFitting(float width) const;
    int RowsFitting(float height) const;

    Corner _startCorner = Corner::UpperLeft;
    StartAxis _startAxis = StartAxis::Horizontal;
    // Interface units.
    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing{0.0f, 0.0f};
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace engine
