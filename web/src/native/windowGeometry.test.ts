import { bottomPlacement, surfaceGeometry } from './windowGeometry';

describe('surfaceGeometry', () => {
  test.each([
    ['palette', 760, 560, 640, 420, 'centre', true],
    ['processing', 440, 64, 360, 56, 'bottom', true],
    ['result', 900, 640, 720, 480, 'centre', true],
    ['onboarding', 920, 680, 720, 480, 'centre', false],
    ['idle', 980, 720, 720, 480, 'centre', false],
    ['dictation', 980, 720, 720, 480, 'centre', false],
  ] as const)('%s: %dx%d, minimum %dx%d, %s, floating %s', (surface, w, h, minW, minH, placement, floating) => {
    expect(surfaceGeometry(surface)).toEqual({
      size: { width: w, height: h },
      minSize: { width: minW, height: minH },
      placement,
      floating,
    });
  });
});

describe('bottomPlacement', () => {
  const scaled = { x: 0, y: 0, width: 2880, height: 1680, scaleFactor: 1.5 };

  test.each([
    ['presence bar on a 1.5 monitor', scaled, 168, 18, 876, 1084],
    ['progress pill on a 1.5 monitor', scaled, 440, 64, 740, 1038],
    ['offset work area at scale 1', { x: 1920, y: 40, width: 1920, height: 1040, scaleFactor: 1 }, 440, 64, 2660, 998],
    ['half pixel rounds up', { x: 0, y: 0, width: 1001, height: 800, scaleFactor: 1 }, 440, 64, 281, 718],
    ['negative half pixel rounds away from zero', { x: -1920, y: 0, width: 1920, height: 800, scaleFactor: 1 }, 441, 64, -1181, 718],
  ])('%s', (_name, monitor, width, height, x, y) => {
    expect(bottomPlacement(monitor, { width, height })).toEqual({ x, y });
  });

  test('an unreadable monitor places at the origin', () => {
    expect(bottomPlacement(null, { width: 440, height: 64 })).toEqual({ x: 0, y: 0 });
  });
});
