import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { DictationHud } from './DictationHud';
import { haloOpacity, haloScale, levelBarHeight } from './hudLook';

test.each([
  [0, [4, 4, 4, 4, 4], 1, 0.12],
  [0.02, [4.28, 4.42, 4.56, 4.38, 4.52], 1.011, 0.12],
  [0.5, [11, 14.5, 18, 13.5, 17], 1.275, 0.5],
  [1, [18, 25, 32, 23, 30], 1.55, 0.5],
])('at level %s the bars are %j px, the halo scale %s and opacity %s', (level, bars, scale, opacity) => {
  expect([0, 1, 2, 3, 4].map((i) => levelBarHeight(level, i))).toEqual(bars.map((h) => expect.closeTo(h, 10)));
  expect(haloScale(level)).toBeCloseTo(scale, 10);
  expect(haloOpacity(level)).toBe(opacity);
});

describe('DictationHud', () => {
  afterEach(cleanup);

  const hud = (props: Partial<Parameters<typeof DictationHud>[0]>) => {
    const onStop = vi.fn();
    const onDismiss = vi.fn();
    const view = render(
      <DictationHud compact level={0.5} error={null} stage={null} onStop={onStop} onDismiss={onDismiss} {...props} />,
    );
    return { onStop, onDismiss, view };
  };
  const icon = (view: ReturnType<typeof render>) => view.container.querySelector('[data-icon]')?.getAttribute('data-icon');

  test('the halo and the bars are drawn at the level at once, then glide to a new level over 80 ms', () => {
    vi.useFakeTimers({ toFake: ['requestAnimationFrame', 'cancelAnimationFrame', 'performance'] });
    try {
      const { view } = hud({ level: 0 });
      const heights = () => [...screen.getByTestId('level-bars').children].map((bar) => parseFloat((bar as HTMLElement).style.height));
      const halo = () => screen.getByTestId('dictation-halo').style;
      expect(heights()).toEqual([4, 4, 4, 4, 4]);
      expect([halo().transform, halo().opacity]).toEqual(['scale(1)', '0.12']);

      view.rerender(<DictationHud compact level={1} error={null} stage={null} />);
      vi.advanceTimersByTime(40);
      const midway = heights()[2];
      expect(midway).toBeGreaterThan(4);
      expect(midway).toBeLessThan(32);
      vi.advanceTimersByTime(60);
      expect(heights()).toEqual([18, 25, 32, 23, 30]);
      expect([halo().transform, halo().opacity]).toEqual(['scale(1.55)', '0.5']);
    } finally {
      vi.useRealTimers();
    }
  });

  test('listening: microphone with halo, level bars and "Stop & insert"', () => {
    const { onStop, view } = hud({});
    expect(icon(view)).toBe('mic');
    expect(screen.getByTestId('dictation-halo')).toBeTruthy();
    expect(screen.getByTestId('level-bars').children).toHaveLength(5);
    expect(screen.getByRole('status').textContent).toBe('Listening…');
    fireEvent.click(screen.getByRole('button', { name: 'Stop & insert' }));
    expect(onStop).toHaveBeenCalledOnce();
  });

  test.each([
    ['transcribing', 'Transcribing…', 'loader'],
    ['polishing', 'Polishing…', 'sparkles'],
  ] as const)('%s: its label with working bars, no halo and no button', (stage, label, shown) => {
    const { view } = hud({ stage });
    expect(screen.getByRole('status').textContent).toBe(label);
    expect(screen.getByText(label)).toBeTruthy();
    expect(icon(view)).toBe(shown);
    expect(screen.getByTestId('working-bars').children).toHaveLength(5);
    expect(screen.queryByTestId('dictation-halo')).toBeNull();
    expect(screen.queryByRole('button')).toBeNull();
  });

  test('an error wins over a stage: microphone, the message and "Dismiss"', () => {
    const { onDismiss, view } = hud({ stage: 'transcribing', error: 'The recording was silent.' });
    expect(icon(view)).toBe('mic');
    expect(screen.getByRole('alert').textContent).toBe('The recording was silent.');
    expect(screen.getByRole('status').textContent).toBe('');
    expect(screen.queryByText('Transcribing…')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(onDismiss).toHaveBeenCalledOnce();
  });

  test.each([
    ['kept its recording', true, ['Try again', 'Dismiss']],
    ['kept nothing', false, ['Dismiss']],
  ])('a failure that %s offers %j', (_name, retry, buttons) => {
    const onRetry = vi.fn();
    hud({ error: 'The AI service answered HTTP 500.', retry, onRetry });
    expect(screen.getAllByRole('button').map((button) => button.textContent)).toEqual(buttons);
    if (retry) fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(onRetry).toHaveBeenCalledTimes(retry ? 1 : 0);
  });

  test('"Try again" is never offered while listening or working', () => {
    hud({ stage: 'transcribing', retry: true });
    expect(screen.queryByRole('button', { name: 'Try again' })).toBeNull();
  });

  test.each([
    ['an unreachable backend', 'Could not reach the AI backend. Check the connection and try again.', true],
    ['a backend with no AI service', 'No AI service is configured. Add one on the Providers page.', true],
    [
      'one, in the language of a main window switched since this one loaded',
      "Aucun service d'IA n'est configuré. Ajoutez-en un sur la page Fournisseurs.",
      true,
    ],
    ['a failure of the service itself', 'The AI service answered HTTP 429 Too Many Requests.', false],
    ['a silent recording', 'The recording was silent.', false],
  ])('%s: "Open Providers" beside "Dismiss": %s', (_name, error, offered) => {
    const onOpenProviders = vi.fn();
    hud({ error, onOpenProviders });
    const open = screen.queryByRole('button', { name: 'Open Providers' });
    expect(open !== null).toBe(offered);
    expect(screen.getByRole('button', { name: 'Dismiss' })).toBeTruthy();
    if (open) fireEvent.click(open);
    expect(onOpenProviders).toHaveBeenCalledTimes(offered ? 1 : 0);
  });
});
