// A command's icon, drawn from the interface's line icons.
import { Briefcase, CheckCheck, Languages, List, Mail, MessageCircle, Sparkles, type LucideProps } from 'lucide-react';
import type { ComponentType } from 'react';
import { commandIcon, type CommandIcon as IconName } from './builtinCommands';

const GLYPHS: Record<IconName, ComponentType<LucideProps>> = {
  sparkles: Sparkles,
  languages: Languages,
  briefcase: Briefcase,
  'message-circle': MessageCircle,
  list: List,
  'check-check': CheckCheck,
  mail: Mail,
};

export function CommandIcon({ icon, ...props }: { icon: string } & LucideProps) {
  const name = commandIcon(icon);
  const Glyph = GLYPHS[name];
  return <Glyph aria-hidden data-icon={name} {...props} />;
}
