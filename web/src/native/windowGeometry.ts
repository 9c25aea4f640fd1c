// The main window's shape for each surface, and where a bottom shape goes on a monitor.
import type { Surface } from '../store/types';

export interface Size {
  width: number;
  height: number;
}

export interface Point {
  x: number;
  y: number;
}

export interface SurfaceGeometry {
  size: Size;
  minSize: Size;
  placement: 'centre' | 'bottom';
  /** Floating surfaces keep the window above all others and on every workspace. */
  floating: boolean;
}

/** A monitor's work area in physical pixels, with its scale factor. */
export interface MonitorArea {
  x: number;
  y: number;
  width: number;
  height: number;
  scaleFactor: number;
}

const DASHBOARD_GEOMETRY: SurfaceGeometry = {
  size: { width: 980, height: 720 },
  minSize: { width: 720, height: 480 },
  placement: 'centre',
  floating: false,
};

const SURFACE_GEOMETRY: Partial<Record<Surface, SurfaceGeometry>> = {
  palette: {
    size: { width: 760, height: 560 },
    minSize: { width: 640, height: 420 },
    placement: 'centre',
    floating: true,
  },
  processing: {
    size: { width: 440, height: 64 },
    minSize: { width: 360, height: 56 },
    placement: 'bottom',
    floating: true,
  },
  result: {
    size: { width: 900, height: 640 },
    minSize: { width: 720, height: 480 },
    placement: 'centre',
    floating: true,
  },
  onboarding: {
    size: { width: 920, height: 680 },
    minSize: { width: 720, height: 480 },
    placement: 'centre',
    floating: false,
  },
};

/** The geometry of a surface; the dashboard's for "idle" and every surface without its own. */
export function surfaceGeometry(surface: Surface): SurfaceGeometry {
  return SURFACE_GEOMETRY[surface] ?? DASHBOARD_GEOMETRY;
}

/** Gap between a bottom shape and the bottom of the work area, in logical pixels. */
const BOTTOM_GAP = 18;

function roundHalfAwayFromZero(value: number): number {
  const rounded = value < 0 ? -Math.round(-value) : Math.round(value);
  return rounded === 0 ? 0 : rounded;
}

/**
 * Logical position of a window of the given logical size, centred horizontally on the monitor's
 * work area with its bottom edge 18 pixels above the area's bottom; (0, 0) without a monitor.
 */
export function bottomPlacement(monitor: MonitorArea | null, size: Size): Point {
  if (!monitor) return { x: 0, y: 0 };
  const s = monitor.scaleFactor;
  return {
    x: roundHalfAwayFromZero(monitor.x / s + (monitor.width / s - size.width) * 0.5),
    y: roundHalfAwayFromZero(monitor.y / s + monitor.height / s - size.height - BOTTOM_GAP),
  };
}
