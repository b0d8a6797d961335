#pragma once

// The geometry value types of the view system, in points.
struct CGPoint
{
    double x = 0, y = 0;
};

struct CGSize
{
    double width = 0, height = 0;
};

struct CGRect
{
    CGPoint origin;
    CGSize size;
};

struct UIEdgeInsets
{
    double top = 0, left = 0, bottom = 0, right = 0;
};

constexpr UIEdgeInsets UIEdgeInsetsZero{};

inline CGRect CGRectMake(double x, double y, double w, double h)
{
    CGRect rect;
    rect.origin.x = x;
    rect.origin.y = y;
    rect.size.width = w;
    rect.size.height = h;
    return rect;
}

inline bool operator==(const CGPoint& a, const CGPoint& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(const CGPoint& a, const CGPoint& b)
{
    return !(a == b);
}
inline bool operator==(const CGSize& a, const CGSize& b)
{
    return a.width == b.width && a.height == b.height;
}
inline bool operator!=(const CGSize& a, const CGSize& b)
{
    return !(a == b);
}
inline bool operator==(const CGRect& a, const CGRect& b)
{
    return a.origin == b.origin && a.size == b.size;
}
inline bool operator!=(const CGRect& a, const CGRect& b)
{
    return !(a == b);
}
inline bool operator==(const UIEdgeInsets& a, const UIEdgeInsets& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
inline bool operator!=(const UIEdgeInsets& a, const UIEdgeInsets& b)
{
    return !(a == b);
}
